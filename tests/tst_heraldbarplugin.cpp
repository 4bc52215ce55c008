/*
 * Loads the built Qt Designer plugin at run time and checks it twice: directly through its
 * QDesignerCustomWidgetInterface, and by letting QUiLoader build a form that contains the bar. Qt
 * Test runs initTestCase first and skips the rest if it fails, so the three tests that use
 * m_plugin need no null check. The form loader test does not use m_plugin; it finds the plugin
 * again by its folder.
 */
#include <QtTest>

#include <QPluginLoader>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

#include "heraldbar.h"

// The Qt Designer plugin of HeraldBar, loaded as Qt Designer loads it.
class tst_HeraldBarPlugin : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void describesTheBar();
  void iconIsThePaletteBitmap();
  void createsTheBar();
  void formLoaderReadsTheBarFromAForm();

private:
  QPluginLoader m_loader{QStringLiteral(HERALD_DESIGNER_PLUGIN)};
  // The same object as the loader's instance(), seen through the interface. It belongs to the
  // plugin library, so the test must not delete it.
  QDesignerCustomWidgetInterface* m_plugin = nullptr;
};

void tst_HeraldBarPlugin::initTestCase()
{
  // instance() loads the library on demand and returns null on failure, with the reason in
  // errorString().
  QObject* instance = m_loader.instance();
  QVERIFY2(instance, qPrintable(m_loader.errorString()));
  QCOMPARE(m_loader.metaData().value("IID").toString(), QString("org.qt-project.Qt.QDesignerCustomWidgetInterface"));
  m_plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
  QVERIFY(m_plugin);
}

void tst_HeraldBarPlugin::describesTheBar()
{
  QCOMPARE(m_plugin->name(), QString("HeraldBar"));
  QCOMPARE(m_plugin->group(), QString("Specials"));
  QCOMPARE(m_plugin->includeFile(), QString("heraldbar.h"));
  QVERIFY(!m_plugin->isContainer());
  QVERIFY(!m_plugin->toolTip().isEmpty());
  QVERIFY(m_plugin->domXml().contains("<widget class=\"HeraldBar\" name=\"heraldBar\""));
  m_plugin->initialize(nullptr);
  QVERIFY(m_plugin->isInitialized());
}

void tst_HeraldBarPlugin::iconIsThePaletteBitmap()
{
  const QIcon icon = m_plugin->icon();
  QVERIFY(!icon.isNull());
  // A pixmap can come back smaller than asked for, so the size is checked before pixels are read
  // at fixed coordinates.
  const QImage image = icon.pixmap(32, 32).toImage();
  QCOMPARE(image.size(), QSize(32, 32));
  // therald.grid: a silver ground, the frame's dark grey corner, the lime exclamation mark.
  QCOMPARE(image.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0));
  QCOMPARE(image.pixelColor(6, 6), QColor(0x80, 0x80, 0x80));
  QCOMPARE(image.pixelColor(15, 12), QColor(0x00, 0xFF, 0x00));
  QCOMPARE(image.pixelColor(16, 21), QColor(0x00, 0xFF, 0x00));
}

void tst_HeraldBarPlugin::createsTheBar()
{
  QWidget form;
  QWidget* widget = m_plugin->createWidget(&form);
  auto* bar = qobject_cast<HeraldBar*>(widget);
  QVERIFY(bar);
  QCOMPARE(bar->parentWidget(), &form);
  // What a form's properties set, as uic's code and Designer's property editor do.
  QVERIFY(bar->setProperty("colorTime", 300));
  QCOMPARE(bar->colorTime(), 300);
  // setProperty returns true only for a declared property. A misspelt name would add a dynamic
  // property and return false, so the result is checked as well as the getter.
  QVERIFY(bar->setProperty("unlockKey", QVariant::fromValue(Qt::Key_Return)));
  QCOMPARE(bar->unlockKey(), Qt::Key_Return);
  // The kinds are offered by their names, as the property editor lists an enumeration's
  // keys, and set by them.
  for (const char* name : {"warningType0", "warningType1", "warningType2"}) {
    const QMetaProperty p = bar->metaObject()->property(bar->metaObject()->indexOfProperty(name));
    QVERIFY2(p.isDesignable() && p.isEnumType(), name);
    QStringList keys;
    for (int i = 0; i < p.enumerator().keyCount(); ++i) keys << p.enumerator().key(i);
    QCOMPARE(keys, QStringList({"Custom", "Warning", "Error", "Information", "Question"}));
  }
  QVERIFY(bar->setProperty("warningType2", "Question"));
  QCOMPARE(bar->warningType2(), HeraldBar::Question);
}

void tst_HeraldBarPlugin::formLoaderReadsTheBarFromAForm()
{
  // Qt's form loader finds the bar through the plugin, as Qt Designer's preview does.
  QUiLoader loader;
  // With the default paths cleared, a copy of the plugin installed elsewhere cannot make the test
  // pass.
  loader.clearPluginPaths();
  loader.addPluginPath(QFileInfo(QStringLiteral(HERALD_DESIGNER_PLUGIN)).absolutePath());
  QVERIFY(loader.availableWidgets().contains("HeraldBar"));
  QFile form(QStringLiteral(EXAMPLE_FORM));
  QVERIFY(form.open(QIODevice::ReadOnly));
  // The loaded window has no parent, so the caller owns it; deleting it also deletes the bar found
  // inside.
  const std::unique_ptr<QWidget> window(loader.load(&form));
  QVERIFY2(window, qPrintable(loader.errorString()));
  auto* bar = window->findChild<HeraldBar*>("heraldBar");
  QVERIFY(bar);
  QCOMPARE(bar->colorTime(), 1500);
  QCOMPARE(bar->warningBGColor0(), QColor(Qt::red));
  QCOMPARE(bar->warningFGColor0(), QColor(Qt::white));
  QCOMPARE(bar->unlockKey(), Qt::Key_Escape);
  QVERIFY(bar->pauseOnHover());
  QCOMPARE(bar->historySize(), 10);
  QCOMPARE(bar->warningType0(), HeraldBar::Error);
  QCOMPARE(bar->warningType1(), HeraldBar::Warning);
  QCOMPARE(bar->warningType2(), HeraldBar::Information);
}

QTEST_MAIN(tst_HeraldBarPlugin)
#include "tst_heraldbarplugin.moc"
