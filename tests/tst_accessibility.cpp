#include <QAccessible>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "edit.h"
#include "heraldfixture.h"
#include "speedbutton.h"

namespace {

struct Seen {
  QAccessible::Event Type;
  QObject* Object;
  QString Name;
  QString Description;
};
std::vector<Seen>* gSeen = nullptr;

void Record(QAccessibleEvent* e)
{
  if (!gSeen) return;
  QAccessibleInterface* i = e->accessibleInterface();
  gSeen->push_back({e->type(), e->object(), i ? i->text(QAccessible::Name) : QString(),
                    i ? i->text(QAccessible::Description) : QString()});
}

} // namespace

class tst_Accessibility : public QObject {
  Q_OBJECT
private slots:
  void initTestCase()
  {
    // As if a screen reader were listening: the platform's bridge decides that.
    QAccessible::installUpdateHandler(Record);
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(bridge);
    bridge->setActive(true);
  }
  void init() { gSeen = &FSeen; FSeen.clear(); }
  void cleanup() { gSeen = nullptr; }
  void stripIsAStatusBarNamedByItsCaption();
  void warningsAreAnnounced_data();
  void warningsAreAnnounced();
  void clearIsAChangeNotAnAlert();
  void lockTellsHowToContinue();

private:
  std::vector<Seen> FSeen;
  std::vector<Seen> Of(QObject* o, QAccessible::Event t) const
  {
    std::vector<Seen> r;
    for (const Seen& s : FSeen)
      if (s.Object == o && s.Type == t) r.push_back(s);
    return r;
  }
};

void tst_Accessibility::stripIsAStatusBarNamedByItsCaption()
{
  HeraldFixture f;
  f.Herald->SetCaption("Ready");
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f.Herald->Handle());
  QVERIFY(i);
  QCOMPARE(i->role(), QAccessible::StatusBar);
  QCOMPARE(i->text(QAccessible::Name), QString("Ready"));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Inside(f.Herald).LockButton()->Handle());
  QCOMPARE(button->role(), QAccessible::Button);
  QCOMPARE(button->text(QAccessible::Name), QString("Unlock"));
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Inside(f.Herald).KeyEdit()->Handle());
  QVERIFY(edit->role() != QAccessible::EditableText);
}

void tst_Accessibility::warningsAreAnnounced_data()
{
  QTest::addColumn<int>("level");
  QTest::addColumn<bool>("alert");
  QTest::newRow("level 0 is an alert") << 0 << true;
  QTest::newRow("level 1") << 1 << false;
  QTest::newRow("level 2") << 2 << false;
}

void tst_Accessibility::warningsAreAnnounced()
{
  QFETCH(int, level);
  QFETCH(bool, alert);
  HeraldFixture f;
  f.Herald->Warning("Disk full", static_cast<THeraldInt>(level), false);
  QWidget* strip = f.Herald->Handle();
  QCOMPARE(Of(strip, QAccessible::Alert).size(), std::size_t(alert ? 1 : 0));
  const auto names = Of(strip, QAccessible::NameChanged);
  QCOMPARE(names.size(), std::size_t(1));
  QCOMPARE(names[0].Name, QString("Disk full"));
}

void tst_Accessibility::clearIsAChangeNotAnAlert()
{
  HeraldFixture f;
  f.Herald->Warning("Disk full", 0, false);
  FSeen.clear();
  TClock::Advance(kDisplayEnds);
  QWidget* strip = f.Herald->Handle();
  QCOMPARE(Of(strip, QAccessible::Alert).size(), std::size_t(0));
  const auto names = Of(strip, QAccessible::NameChanged);
  QCOMPARE(names.size(), std::size_t(1));
  QCOMPARE(names[0].Name, QString());
}

void tst_Accessibility::lockTellsHowToContinue()
{
  HeraldFixture f;
  f.Show();
  QString during, keyEditName, tooltip;
  TClock::At(100, [&] {
    during = QAccessible::queryAccessibleInterface(f.Herald->Handle())->text(QAccessible::Description);
    keyEditName = QAccessible::queryAccessibleInterface(Inside(f.Herald).KeyEdit()->Handle())->text(QAccessible::Name);
    tooltip = Inside(f.Herald).LockButton()->Handle()->toolTip();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  f.Herald->Warning("Paper jam", 1, true);
  QVERIFY2(during.contains("Escape") && during.contains("padlock"), qPrintable(during));
  QVERIFY2(keyEditName.startsWith("Paper jam") && keyEditName.contains("Escape"), qPrintable(keyEditName));
  QVERIFY2(tooltip.contains("Escape"), qPrintable(tooltip));
  QWidget* strip = f.Herald->Handle();
  const auto descriptions = Of(strip, QAccessible::DescriptionChanged);
  QCOMPARE(descriptions.size(), std::size_t(2)); // the lock and the unlock
  QCOMPARE(descriptions.back().Description, QString());
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
