/*
 * Exercises a HeraldBar inside a real main window, reading its state through properties, signals,
 * focus and the pixels it paints. BarFixture builds the window, puts TClock under the tests'
 * control and records beeps. Tests then step the clock with Advance and look at the bar between
 * steps. A warning that locks does not return until the lock ends, so whatever must happen
 * meanwhile is booked with TClock::At before the call. Clock, beep recorder and Application are
 * shared by the whole program, so the fixture's destructor puts them back for the next test.
 */
#include <QtTest>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "application.h"
#include "clock.h"
#include "heraldbar.h"
#include "sound.h"
#include "ticks.h"

namespace {

// Sends a key through the window system's path: to whatever has the focus.
void Press(Qt::Key key)
{
  // Without an active window there is no focus widget. A failed QVERIFY returns only from this
  // helper: the test is marked failed but its caller runs on.
  QWidget* target = QApplication::focusWidget();
  QVERIFY(target);
  QTest::keyClick(target, key);
}

// The strip's ground where no text is drawn: its right end, half way down.
QColor GroundOf(HeraldBar& bar)
{
  // grab() renders the bar afresh, so no repaint has to be awaited. The image is measured in
  // device pixels, and so is the inset of 8.
  const QImage image = bar.grab().toImage();
  return image.pixelColor(image.width() - 8, image.height() / 2);
}

// The padlock: what shows at its place while locked.
QWidget* PadlockOf(HeraldBar& bar)
{
  // The point is the padlock's middle in the bar's coordinates: a left of 6 and a width of 24 give
  // x = 18. childAt passes over hidden children, so with no lock the result is whatever else lies
  // there, not necessarily null.
  return bar.childAt(
      QPoint(bar.lockButtonLeft() + bar.lockButtonWidth() / 2, bar.lockButtonTop() + bar.lockButtonHeight() / 2));
}

// The strip's button of that caption or accessible name ("Close" for the close
// button), or null.
QPushButton* ButtonOf(HeraldBar& bar, const QString& name)
{
  // findChildren also returns hidden buttons, so a test can fetch one before a message brings it
  // into view and check that it is hidden.
  for (QPushButton* button : bar.findChildren<QPushButton*>())
    if (button->text() == name || button->accessibleName() == name) return button;
  return nullptr;
}

// What shows where the style's small icon goes at the bar's left (2 pixels from it), one
// pixel for each of the screen's.
QImage IconPlaceOf(HeraldBar& bar)
{
  // The side comes from the style with the bar passed along, exactly as in IconOn; the two images
  // can only be equal if both are the same size.
  const int side = bar.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &bar);
  QImage image =
      bar.grab(QRect(2, (bar.height() - side) / 2, side, side)).toImage().convertToFormat(QImage::Format_RGB32);
  // RGB32 drops the alpha channel and the ratio is set to 1, so this image and the one from IconOn
  // are compared plain pixel by plain pixel.
  image.setDevicePixelRatio(1);
  return image;
}

// The style's icon of that kind (a QStyle::StandardPixmap, or -1 for none) on a ground
// of that colour, as IconPlaceOf shows it.
QImage IconOn(HeraldBar& bar, int kind, const QColor& ground)
{
  const int side = bar.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &bar);
  // The size in device pixels: a side of 16 on a screen with ratio 2 gives a 32 by 32 image, as
  // large as what grab() returns for the same place.
  const QSize pixels = QSize(side, side) * bar.devicePixelRatioF();
  QImage expected(pixels, QImage::Format_RGB32);
  expected.fill(ground);
  // The bare ground serves as the expected picture for a kind without an icon, and as the contrast
  // that shows an icon is visible at all.
  if (kind < 0) return expected;
  QImage icon = bar.style()
                    ->standardIcon(static_cast<QStyle::StandardPixmap>(kind), nullptr, &bar)
                    .pixmap(QSize(side, side), bar.devicePixelRatioF())
                    .toImage();
  // The painter would shrink an image that still carried a ratio of 2 to half its size on this
  // ratio 1 target; with the ratio reset, its pixels are drawn one to one.
  icon.setDevicePixelRatio(1);
  QPainter(&expected).drawImage(0, 0, icon);
  return expected;
}

// Where a Qt program docks a bar at the bottom of its main window.
void PlacementRows()
{
  // The column name must match the QFETCH(bool, inStatusBar) of each test that takes these rows,
  // since Qt Test looks the value up by that name at run time.
  QTest::addColumn<bool>("inStatusBar");
  QTest::newRow("in the layout") << false;
  QTest::newRow("in the status bar") << true;
}

} // namespace

// A Qt program's main window, its QApplication made by QTEST_MAIN: a text box with the
// focus, a button, and a bar docked at the bottom of the central widget's layout; on
// the driven clock, with beeps recorded.
struct BarFixture {
  // Owns everything below it: the three raw pointers refer to widgets in this window's tree and
  // are dangling once it is reset, or once a test deletes one of them itself.
  std::unique_ptr<QMainWindow> Window;
  QLineEdit* Edit = nullptr;
  QPushButton* Button = nullptr;
  HeraldBar* Bar = nullptr;
  // Declared after Window and so destroyed before it if left to the compiler, which is why the
  // destructor resets Window by hand while the recorder can still write here.
  std::vector<unsigned> Beeps;

  explicit BarFixture(bool inStatusBar = false)
  {
    // The clock is driven before the bar exists, so the bar never starts out on real time. Tests
    // rely on it starting at 0: a callback booked at 700 is expected to see Now() give 700.
    TClock::Drive();
    Application->ResetTerminated();
    SetBeepRecorder([this](unsigned type) { Beeps.push_back(type); });
    Window = std::make_unique<QMainWindow>();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    Edit = new QLineEdit;
    Button = new QPushButton("Go");
    layout->addWidget(Edit);
    layout->addWidget(Button);
    layout->addStretch(1);
    // Made without a parent; either branch below hands it to the window's widget tree, which then
    // deletes it.
    Bar = new HeraldBar;
    if (inStatusBar)
      Window->statusBar()->addPermanentWidget(Bar, 1);
    else
      layout->addWidget(Bar);
    Window->setCentralWidget(central);
    Window->resize(400, 200);
  }
  ~BarFixture()
  {
    // The window goes first, while the clock is still driven and the recorder still set. The
    // recorder captures this fixture, so it has to be cleared before the fixture is gone.
    Window.reset();
    SetBeepRecorder({});
    TClock::Real();
    // Clears what a test that ends the program leaves behind, so that the next test does not begin
    // with an application already terminated.
    Application->ResetTerminated();
  }
  void Show()
  {
    Window->show();
    Window->activateWindow();
    // Focus only shows in QApplication::focusWidget() once the window is active, and the tests
    // that press keys or compare the focus depend on the text box having it. Those that need
    // neither leave out Show().
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    Edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), Edit);
  }
};

// Qt Test runs the private slots in the order they are declared, and takes a slot ending in _data
// as the row maker for its namesake instead of as a test.
class tst_HeraldBar : public QObject {
  Q_OBJECT
public slots:
  // A public slot, so that Qt Test does not run it as a test, and a slot at all because
  // barFreedByItsOwnSignal connects it by its SLOT() string.
  void freeBar() { delete m_barToFree.data(); }

private:
  // Set to null by Qt when the bar is destroyed by whatever route, so a second call of freeBar
  // deletes nothing.
  QPointer<HeraldBar> m_barToFree;

private slots:
  void propertiesAtCreation();
  void propertiesTakeWhatIsSet_data();
  void propertiesTakeWhatIsSet();
  void refusedValuesChangeNothing_data();
  void refusedValuesChangeNothing();
  void coloursResetToTheirDefault();
  void lockButtonGlyph();
  void warningCycleOnTheDrivenClock();
  void realTimerThroughTheProgramsEventLoop();
  void numberedMessages_data();
  void numberedMessages();
  void messageFile();
  void lockGivesTheFocusBackToTheLineEdit_data();
  void lockGivesTheFocusBackToTheLineEdit();
  void wrongKeyBeepsAndTheOwnUnlockKeyUnlocks();
  void padlockClickUnlocks();
  void tabStaysInTheLock();
  void clickElsewhereDuringALockHasItsEffect();
  void lockAskedForDuringALock();
  void barFreedDuringTheLock();
  void barFreedByItsOwnSignal_data();
  void barFreedByItsOwnSignal();
  void lockOutOfTheUsersReach_data();
  void lockOutOfTheUsersReach();
  void programQuittingEndsTheLock_data();
  void programQuittingEndsTheLock();
  void dockedAtTheBottom_data();
  void dockedAtTheBottom();
  void attachesToTheProgramsApplication();
  void fontIsTheBars();
  void recentMessages();
  void clickOnTheStrip();
  void buttonsEndTheDisplay_data();
  void buttonsEndTheDisplay();
  void kindShowsItsIcon_data();
  void kindShowsItsIcon();
  void leastWidthLeavesRoomForWhatShows_data();
  void leastWidthLeavesRoomForWhatShows();
};

// Reads by name through the meta-object system, as Designer does, so a wrong property name or type
// shows up as well as a wrong default. The defaults come from THeraldDefaults and the
// application's palette, not from literals.
void tst_HeraldBar::propertiesAtCreation()
{
  BarFixture f;
  f.Show();
  HeraldBar& bar = *f.Bar;
  QCOMPARE(bar.property("colorTime").toInt(), int(THeraldDefaults::ColorTime));
  QCOMPARE(bar.property("warningTime").toInt(), int(THeraldDefaults::WarningTime));
  QCOMPARE(bar.property("doBeep").toBool(), THeraldDefaults::DoBeep);
  QCOMPARE(bar.property("unlockKey").value<Qt::Key>(), Qt::Key_Escape);
  QCOMPARE(bar.property("pauseOnHover").toBool(), THeraldDefaults::PauseOnHover);
  QCOMPARE(bar.property("historySize").toInt(), int(THeraldDefaults::HistorySize));
  QCOMPARE(bar.property("showClose").toBool(), THeraldDefaults::ShowClose);
  QCOMPARE(bar.property("actionCaption").toString(), QString());
  QCOMPARE(bar.property("notifyInactive").toBool(), THeraldDefaults::NotifyInactive);
  for (const char* name : {"warningType0", "warningType1", "warningType2"})
    QCOMPARE(bar.property(name).value<HeraldBar::MessageType>(), HeraldBar::Custom);
  QCOMPARE(bar.property("msgFile").toString(), QString());
  QCOMPARE(bar.property("msgText").toStringList(), QStringList());
  QVERIFY(bar.property("lockButtonGlyph").value<QPixmap>().isNull());
  QCOMPARE(bar.property("lockButtonNumGlyphs").toInt(), 1);
  QCOMPARE(bar.property("lockButtonHeight").toInt(), int(THeraldDefaults::LockButtonHeight));
  QCOMPARE(bar.property("lockButtonWidth").toInt(), int(THeraldDefaults::LockButtonWidth));
  QCOMPARE(bar.property("lockButtonLeft").toInt(), int(THeraldDefaults::LockButtonLeft));
  // The padlock is kept centred in the bar's height.
  QCOMPARE(bar.property("lockButtonTop").toInt(), bar.height() / 2 - THeraldDefaults::LockButtonHeight / 2);
  const QPalette pal = QApplication::palette();
  for (const char* name : {"warningBGColor0", "warningBGColor1", "warningBGColor2"})
    QCOMPARE(bar.property(name).value<QColor>(), pal.color(QPalette::Active, QPalette::Button));
  for (const char* name : {"warningFGColor0", "warningFGColor1", "warningFGColor2"})
    QCOMPARE(bar.property(name).value<QColor>(), pal.color(QPalette::Active, QPalette::WindowText));
  QCOMPARE(bar.message(), QString());
  QVERIFY(!bar.isLocked());
  QCOMPARE(GroundOf(bar), pal.color(QPalette::Active, QPalette::Button));
  // Every property is one Designer and .ui files can hold.
  const QMetaObject* meta = bar.metaObject();
  // Starting at propertyOffset() leaves out the properties inherited from QWidget.
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    QVERIFY2(p.isReadable(), p.name());
    // Writable and stored must go together: a property that can be read only has to be declared as
    // not stored, as a form could not set it again on loading.
    QCOMPARE(p.isWritable(), p.isStored());
  }
}

// Each row is a value its setter must accept unchanged. The strings in the msgText row hold an
// empty one in the middle and non-ASCII letters, so neither may be dropped or altered on the way.
void tst_HeraldBar::propertiesTakeWhatIsSet_data()
{
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QVariant>("value");
  QTest::newRow("colorTime") << QByteArray("colorTime") << QVariant(300);
  QTest::newRow("warningTime") << QByteArray("warningTime") << QVariant(600);
  QTest::newRow("warningBGColor0") << QByteArray("warningBGColor0") << QVariant(QColor(Qt::red));
  QTest::newRow("warningFGColor0") << QByteArray("warningFGColor0") << QVariant(QColor(Qt::white));
  QTest::newRow("warningBGColor1") << QByteArray("warningBGColor1") << QVariant(QColor(Qt::yellow));
  QTest::newRow("warningFGColor1") << QByteArray("warningFGColor1") << QVariant(QColor(0x12, 0x34, 0x56));
  QTest::newRow("warningBGColor2") << QByteArray("warningBGColor2") << QVariant(QColor(Qt::green));
  QTest::newRow("warningFGColor2") << QByteArray("warningFGColor2") << QVariant(QColor(Qt::blue));
  QTest::newRow("doBeep") << QByteArray("doBeep") << QVariant(false);
  QTest::newRow("unlockKey Return") << QByteArray("unlockKey") << QVariant::fromValue(Qt::Key_Return);
  QTest::newRow("unlockKey F5") << QByteArray("unlockKey") << QVariant::fromValue(Qt::Key_F5);
  QTest::newRow("unlockKey letter") << QByteArray("unlockKey") << QVariant::fromValue(Qt::Key_Q);
  QTest::newRow("unlockKey Enter") << QByteArray("unlockKey") << QVariant::fromValue(Qt::Key_Enter);
  QTest::newRow("pauseOnHover") << QByteArray("pauseOnHover") << QVariant(true);
  QTest::newRow("historySize") << QByteArray("historySize") << QVariant(7);
  QTest::newRow("showClose") << QByteArray("showClose") << QVariant(true);
  QTest::newRow("notifyInactive") << QByteArray("notifyInactive") << QVariant(true);
  QTest::newRow("actionCaption") << QByteArray("actionCaption") << QVariant(QString::fromUtf8("Rückgängig"));
  QTest::newRow("warningType0") << QByteArray("warningType0") << QVariant::fromValue(HeraldBar::Error);
  QTest::newRow("warningType1") << QByteArray("warningType1") << QVariant::fromValue(HeraldBar::Warning);
  QTest::newRow("warningType2 Information")
      << QByteArray("warningType2") << QVariant::fromValue(HeraldBar::Information);
  QTest::newRow("warningType2 Question") << QByteArray("warningType2") << QVariant::fromValue(HeraldBar::Question);
  QTest::newRow("msgText") << QByteArray("msgText") << QVariant(QStringList{"first", "", "drittes ÄÖÜ"});
  QTest::newRow("lockButtonNumGlyphs") << QByteArray("lockButtonNumGlyphs") << QVariant(2);
  QTest::newRow("lockButtonHeight") << QByteArray("lockButtonHeight") << QVariant(14);
  QTest::newRow("lockButtonWidth") << QByteArray("lockButtonWidth") << QVariant(24);
  QTest::newRow("lockButtonTop") << QByteArray("lockButtonTop") << QVariant(3);
  QTest::newRow("lockButtonLeft") << QByteArray("lockButtonLeft") << QVariant(6);
}

void tst_HeraldBar::propertiesTakeWhatIsSet()
{
  QFETCH(QByteArray, name);
  QFETCH(QVariant, value);
  BarFixture f;
  // setProperty returns false for a name that is not a declared property, though it then stores
  // the value as a dynamic one. Without this check a misspelt name would read back correctly and
  // pass.
  QVERIFY(f.Bar->setProperty(name, value));
  QCOMPARE(f.Bar->property(name), value);
}

// Each complaint must match the warning to the letter, since ignoreMessage takes a plain string as
// the whole text.
void tst_HeraldBar::refusedValuesChangeNothing_data()
{
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("complaint");
  QTest::newRow("negative historySize") << QByteArray("historySize") << QVariant(-1)
                                        << "HeraldBar: setHistorySize: HistorySize must be at least 0, not -1";
  QTest::newRow("five glyphs") << QByteArray("lockButtonNumGlyphs") << QVariant(5)
                               << "HeraldBar: setLockButtonNumGlyphs: NumGlyphs must be 1 to 4, not 5";
  QTest::newRow("modifier as unlock key") << QByteArray("unlockKey") << QVariant::fromValue(Qt::Key_Shift)
                                          << "HeraldBar: setUnlockKey: key 0x1000020 cannot end a lock";
  QTest::newRow("no such message type") << QByteArray("warningType1") << QVariant(9)
                                        << "HeraldBar: setWarningType1: 9 is not a message type";
  QTest::newRow("missing message file") << QByteArray("msgFile") << QVariant("/nonexistent/herald/none.msg")
                                        << "HeraldBar: setMsgFile: Cannot open file /nonexistent/herald/none.msg";
}

void tst_HeraldBar::refusedValuesChangeNothing()
{
  QFETCH(QByteArray, name);
  QFETCH(QVariant, value);
  QFETCH(QString, complaint);
  BarFixture f;
  // Gives the bar lines to lose: a message file that fails to open must not empty the list.
  f.Bar->setMsgText({"kept"});
  const QVariant before = f.Bar->property(name);
  // Also a check that the warning comes: Qt Test fails the test if an expected message is never
  // printed.
  QTest::ignoreMessage(QtWarningMsg, complaint.toUtf8().constData());
  // The result is left alone, since it tells only whether the value could be converted and handed
  // to the setter, not whether the setter took it.
  f.Bar->setProperty(name, value);
  QCOMPARE(f.Bar->property(name), before);
  QCOMPARE(f.Bar->msgText(), QStringList{"kept"});
}

void tst_HeraldBar::coloursResetToTheirDefault()
{
  BarFixture f;
  const QColor button = QApplication::palette().color(QPalette::Active, QPalette::Button);
  const QColor text = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
  // Both are moved off their default first, or a reset that did nothing would go unnoticed.
  f.Bar->setWarningBGColor2(Qt::red);
  f.Bar->setWarningFGColor2(Qt::red);
  const QMetaObject* meta = f.Bar->metaObject();
  // reset() returns false if the property was declared without a RESET function.
  QVERIFY(meta->property(meta->indexOfProperty("warningBGColor2")).reset(f.Bar));
  QCOMPARE(f.Bar->warningBGColor2(), button);
  // An invalid colour stands for the default too.
  f.Bar->setWarningFGColor2(QColor());
  QCOMPARE(f.Bar->warningFGColor2(), text);
}

void tst_HeraldBar::lockButtonGlyph()
{
  BarFixture f;
  // With two glyphs a picture 36 pixels wide has 18 for each half. The blue pixel at x = 20 lies
  // in the right half, so the getter has to give back the whole picture and not just the first
  // glyph.
  QImage image(36, 18, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  image.setPixelColor(20, 5, Qt::blue);
  f.Bar->setLockButtonGlyph(QPixmap::fromImage(image));
  f.Bar->setLockButtonNumGlyphs(2);
  const QImage back = f.Bar->lockButtonGlyph().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(back.size(), image.size());
  QCOMPARE(back.pixelColor(20, 5), QColor(Qt::blue));
  QCOMPARE(back.pixelColor(0, 0), QColor(Qt::magenta));
  f.Bar->setLockButtonGlyph(QPixmap());
  QVERIFY(f.Bar->lockButtonGlyph().isNull());
}

// Checks each edge of the cycle from both sides, one tick before and on the tick, so that an end
// which comes a tick early or late fails.
void tst_HeraldBar::warningCycleOnTheDrivenClock()
{
  BarFixture f;
  f.Show();
  HeraldBar& bar = *f.Bar;
  const QColor button = QApplication::palette().color(QPalette::Active, QPalette::Button);
  bar.setWarningBGColor1(Qt::yellow);
  // A spy counts from its creation, so it stands before the first warning.
  QSignalSpy fired(&bar, &HeraldBar::timerFired);
  bar.warning("Disk", 1, false);
  QCOMPARE(bar.message(), QString("Disk"));
  QCOMPARE(GroundOf(bar), QColor(Qt::yellow));
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_ICONEXCLAMATION});
  TClock::Advance(kColourEnds - kTick);
  QCOMPARE(GroundOf(bar), QColor(Qt::yellow));
  TClock::Advance(kTick);
  QCOMPARE(GroundOf(bar), button);
  QCOMPARE(bar.message(), QString("Disk"));
  // Brings the clock to one tick before the display ends: kColourEnds has passed already, and the
  // rest of the way less a tick is added here. The advance by kTick below then lands on
  // kDisplayEnds itself.
  TClock::Advance(kDisplayEnds - kColourEnds - kTick);
  QCOMPARE(bar.message(), QString("Disk"));
  QCOMPARE(fired.count(), 0);
  TClock::Advance(kTick);
  QCOMPARE(bar.message(), QString());
  QCOMPARE(fired.count(), 1);
  // The times set are the ones the next warning runs on, and a warning started from
  // timerFired runs its whole cycle.
  bar.setColorTime(300);
  bar.setWarningTime(600);
  bar.setDoBeep(false);
  bool chained = false;
  connect(&bar, &HeraldBar::timerFired, &bar, [&] {
    // Lets only the first timerFired start a warning. Without the flag each end would start the
    // next cycle and the message would never clear.
    if (!chained) {
      chained = true;
      bar.warning("Next", 2, false);
    }
  });
  bar.warning("Short", 0, false);
  TClock::Advance(FirstTickAfter(600));
  // The new text must survive the end of the cycle that started it: the bar may not clear its
  // message after emitting timerFired.
  QCOMPARE(bar.message(), QString("Next"));
  TClock::Advance(FirstTickAfter(600));
  QCOMPARE(bar.message(), QString());
  // One for "Disk", one for "Short" and one for "Next". The beeps stay at the single one for
  // "Disk", because doBeep was turned off after it.
  QCOMPARE(fired.count(), 3);
  QCOMPARE(f.Beeps.size(), std::size_t(1));
}

void tst_HeraldBar::realTimerThroughTheProgramsEventLoop()
{
  BarFixture f;
  // Undoes the fixture's driven clock before the warning starts, so that the cycle runs on real
  // timers.
  TClock::Real();
  f.Show();
  f.Bar->setColorTime(100);
  f.Bar->setWarningTime(200);
  QSignalSpy fired(f.Bar, &HeraldBar::timerFired);
  f.Bar->warning("x", 1, false);
  // wait() runs the event loop and returns as soon as the signal comes. The 10 seconds are only a
  // limit for a slow machine, against a display time of 200 ms.
  QVERIFY(fired.wait(10000));
  QCOMPARE(f.Bar->message(), QString());
}

// Numbers count from 1: with three lines, 2 shows the second, while 0 and 9 fall outside and show
// the "not found" text. With no lines at all the number itself becomes the message.
void tst_HeraldBar::numberedMessages_data()
{
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("shown");
  const QStringList three{"Disk full", "Printer out of paper", "Network down"};
  QTest::newRow("second line") << three << 2 << "Printer out of paper";
  QTest::newRow("past the end") << three << 9 << "Message 9 not found";
  QTest::newRow("zero") << three << 0 << "Message 0 not found";
  QTest::newRow("no list: the number as it is") << QStringList() << 2 << "2";
}

void tst_HeraldBar::numberedMessages()
{
  QFETCH(QStringList, lines);
  QFETCH(int, number);
  QFETCH(QString, shown);
  BarFixture f;
  f.Bar->setMsgText(lines);
  f.Bar->warning(number, 1, false);
  QCOMPARE(f.Bar->message(), shown);
}

void tst_HeraldBar::messageFile()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The files are written inside blocks of their own so that each is closed, and its bytes are on
  // disk, before the bar reads it.
  const QString utf8 = dir.filePath("messages.msg");
  {
    QFile file(utf8);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow, and the D of "Disk" is one. The bytes hold the three kinds of line end, CR LF,
    // LF and CR, plus a last line without any, and must come out as four lines with the second one
    // empty.
    file.write("\xEF\xBB\xBF"
               "Disk full\r\n\nPrinter: kein Papier \xC3\xBC\rlast without an end");
  }
  const QString latin = dir.filePath("latin.msg");
  {
    QFile file(latin);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A lone E9 byte before a line feed is not valid UTF-8, so reading "café" from it takes a
    // fallback to an 8-bit encoding.
    file.write("caf\xE9\n");
  }
  BarFixture f;
  f.Bar->setMsgFile(utf8);
  QCOMPARE(f.Bar->msgFile(), utf8);
  QCOMPARE(f.Bar->msgText(),
           (QStringList{"Disk full", "", QString::fromUtf8("Printer: kein Papier ü"), "last without an end"}));
  f.Bar->warning(3, 0, false);
  QCOMPARE(f.Bar->message(), QString::fromUtf8("Printer: kein Papier ü"));
  f.Bar->warning(5, 0, false); // waits for the colour phase of the one before
  QCOMPARE(f.Bar->message(), QString("Message 5 not found"));

  f.Bar->setMsgFile(latin);
  QCOMPARE(f.Bar->msgText(), QStringList{QString::fromUtf8("café")});
  // One that cannot be read leaves the name and the lines as they were.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^HeraldBar: setMsgFile: Cannot open file .*missing.msg$"));
  // The expected warning is matched by a pattern because the temporary directory has a different
  // name on each run.
  f.Bar->setMsgFile(dir.filePath("missing.msg"));
  QCOMPARE(f.Bar->msgFile(), latin);
  QCOMPARE(f.Bar->msgText(), QStringList{QString::fromUtf8("café")});
  // An empty name forgets the file, not its lines.
  f.Bar->setMsgFile(QString());
  QCOMPARE(f.Bar->msgFile(), QString());
  QCOMPARE(f.Bar->msgText().size(), 1);
}

void tst_HeraldBar::lockGivesTheFocusBackToTheLineEdit_data() { PlacementRows(); }

// Follows a lock from start to end: the focus moves into the bar, Escape at 700 ends the lock, and
// the focus returns to the text box. That the clock reads exactly 700 after warning() shows that
// the call waited for the key and no longer.
void tst_HeraldBar::lockGivesTheFocusBackToTheLineEdit()
{
  QFETCH(bool, inStatusBar);
  BarFixture f(inStatusBar);
  f.Show();
  HeraldBar& bar = *f.Bar;
  bar.setWarningBGColor0(Qt::red);
  QSignalSpy unlocked(&bar, &HeraldBar::unlocked);
  QSignalSpy fired(&bar, &HeraldBar::timerFired);
  bool lockedDuringWait = false;
  // The findings are kept in a flag and checked later. A failing QVERIFY in here would return from
  // the callback before the key is pressed and leave the bar locked.
  TClock::At(700, [&] {
    lockedDuringWait = bar.isLocked() && bar.isAncestorOf(QApplication::focusWidget()) && PadlockOf(bar) &&
                       GroundOf(bar) == QColor(Qt::red);
    Press(Qt::Key_Escape);
  });
  bar.warning("Serious Error", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(700));
  QVERIFY(lockedDuringWait);
  QVERIFY(!bar.isLocked());
  QCOMPARE(QApplication::focusWidget(), f.Edit);
  QCOMPARE(unlocked.count(), 1);
  // The times count from the unlock.
  TClock::Advance(kColourEnds - kTick);
  QCOMPARE(GroundOf(bar), QColor(Qt::red));
  // Together with the step before, this adds up to exactly kDisplayEnds since the unlock at 700,
  // not since the warning was given.
  TClock::Advance(kDisplayEnds - kColourEnds + kTick);
  QCOMPARE(bar.message(), QString());
  QCOMPARE(fired.count(), 1);
  // The text box takes keys again.
  QTest::keyClicks(f.Edit, "ok");
  QCOMPARE(f.Edit->text(), QString("ok"));
}

void tst_HeraldBar::wrongKeyBeepsAndTheOwnUnlockKeyUnlocks()
{
  BarFixture f;
  f.Show();
  // Turns off the beep of the warning itself, so the MB_OK recorded below can only come from the
  // wrong key, which beeps regardless of this setting.
  f.Bar->setDoBeep(false);
  f.Bar->setUnlockKey(Qt::Key_Return);
  bool stillLocked = false;
  // Escape is the default unlock key but not the one set here, so at 100 it must only beep. The
  // lock is still there at 200 and ends with Return at 300.
  TClock::At(100, [] { Press(Qt::Key_Escape); });
  TClock::At(200, [&] { stillLocked = f.Bar->isLocked(); });
  TClock::At(300, [] { Press(Qt::Key_Return); });
  f.Bar->warning("x", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(300));
  QVERIFY(stillLocked);
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_OK});
  // Neither key may reach the text box, though it had the focus when the lock began.
  QCOMPARE(f.Edit->text(), QString());
  QCOMPARE(QApplication::focusWidget(), f.Edit);
}

void tst_HeraldBar::padlockClickUnlocks()
{
  BarFixture f;
  f.Show();
  QSignalSpy unlocked(f.Bar, &HeraldBar::unlocked);
  // The padlock is looked up inside the callback because it shows only while the bar is locked,
  // and that begins with the warning() call below.
  TClock::At(100, [&] {
    QWidget* padlock = PadlockOf(*f.Bar);
    QVERIFY(padlock);
    QTest::mouseClick(padlock, Qt::LeftButton);
  });
  f.Bar->warning("x", 0, true);
  QVERIFY(!f.Bar->isLocked());
  QCOMPARE(unlocked.count(), 1);
  QCOMPARE(QApplication::focusWidget(), f.Edit);
}

void tst_HeraldBar::tabStaysInTheLock()
{
  BarFixture f;
  f.Show();
  f.Bar->setDoBeep(false);
  bool stayed = true;
  for (int i = 1; i <= 3; ++i) {
    // The loop variable is captured by value because the callbacks run after the loop is over.
    // They press Tab at 100, Backtab at 200 and Tab at 300, each followed 50 ms later by a look at
    // the focus.
    TClock::At(i * 100, [i] { Press(i % 2 ? Qt::Key_Tab : Qt::Key_Backtab); });
    TClock::At(i * 100 + 50, [&] { stayed = stayed && f.Bar->isAncestorOf(QApplication::focusWidget()); });
  }
  TClock::At(500, [] { Press(Qt::Key_Escape); });
  f.Bar->warning("x", 0, true);
  QVERIFY(stayed);
  // Each was a wrong key.
  QCOMPARE(f.Beeps, std::vector<unsigned>(3, MB_OK));
  QCOMPARE(QApplication::focusWidget(), f.Edit);
}

// A lock holds the keyboard but not the mouse: the click at 100 must press the button, and by 200
// the focus has to be back in the bar, or the Escape at 300 would go to the wrong widget.
void tst_HeraldBar::clickElsewhereDuringALockHasItsEffect()
{
  BarFixture f;
  f.Show();
  int clicks = 0;
  QObject::connect(f.Button, &QPushButton::clicked, [&] { ++clicks; });
  bool backInTheLock = false;
  TClock::At(100, [&] { QTest::mouseClick(f.Button, Qt::LeftButton); });
  TClock::At(200, [&] { backInTheLock = f.Bar->isAncestorOf(QApplication::focusWidget()); });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Bar->warning("x", 0, true);
  QCOMPARE(clicks, 1);
  QVERIFY(backInTheLock);
  // Back to where the focus was when the lock began, not to the button clicked.
  QCOMPARE(QApplication::focusWidget(), f.Edit);
}

// The second warning is called from a callback that runs inside the first one's wait, so the two
// calls are nested. The first cannot return before the second has, which is why secondReturned
// must be true by then.
void tst_HeraldBar::lockAskedForDuringALock()
{
  BarFixture f;
  f.Show();
  f.Bar->setDoBeep(false);
  QSignalSpy unlocked(f.Bar, &HeraldBar::unlocked);
  bool secondReturned = false;
  bool secondLockedInTheBar = false;
  QWidget* focusBetween = nullptr;
  // The second waits for the first's unlock and colour phase, then locks in turn.
  TClock::At(100, [&] {
    f.Bar->warning("second", 1, true);
    secondReturned = true;
  });
  TClock::At(200, [] { Press(Qt::Key_Escape); });
  // Between the two locks the focus has to be back in the text box; otherwise the second lock
  // would remember a widget of the bar as the place to return to.
  TClock::At(250, [&] { focusBetween = QApplication::focusWidget(); });
  // The first lock ends at 200 and its colour phase runs for kColourEnds from there. The extra 200
  // puts this callback well inside the second lock, which its Escape then ends.
  TClock::At(200 + kColourEnds + 200, [&] {
    secondLockedInTheBar =
        f.Bar->isLocked() && f.Bar->message() == "second" && f.Bar->isAncestorOf(QApplication::focusWidget());
    Press(Qt::Key_Escape);
  });
  f.Bar->warning("first", 0, true);
  QVERIFY(secondReturned);
  QCOMPARE(focusBetween, f.Edit);
  QVERIFY(secondLockedInTheBar);
  QCOMPARE(unlocked.count(), 2);
  QCOMPARE(QApplication::focusWidget(), f.Edit);
}

// The bar is deleted while its own warning() is still waiting further up the call stack. The call
// must notice this, return at once at 300 and touch no member afterwards.
void tst_HeraldBar::barFreedDuringTheLock()
{
  BarFixture f;
  f.Show();
  // Tells whether the bar is gone. The fixture's plain pointer keeps its old value after the
  // delete and must not be used again.
  QPointer<HeraldBar> bar(f.Bar);
  TClock::At(300, [&] { delete f.Bar; });
  bar->warning("x", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(300));
  QVERIFY(!bar);
  // The text box gets the keys once more.
  f.Edit->setFocus();
  QTest::keyClicks(f.Edit, "a");
  QCOMPARE(f.Edit->text(), QString("a"));
}

// The SIGNAL strings do double duty: the test passes them to connect and compares them to choose
// how the signal is brought about.
void tst_HeraldBar::barFreedByItsOwnSignal_data()
{
  QTest::addColumn<QByteArray>("signal");
  QTest::addColumn<QString>("button"); // clicked while the message shows, or none
  QTest::newRow("timerFired") << QByteArray(SIGNAL(timerFired())) << QString();
  QTest::newRow("timerFired by the close button") << QByteArray(SIGNAL(timerFired())) << "Close";
  QTest::newRow("unlocked") << QByteArray(SIGNAL(unlocked())) << QString();
  QTest::newRow("clicked") << QByteArray(SIGNAL(clicked())) << QString();
  QTest::newRow("actionTriggered") << QByteArray(SIGNAL(actionTriggered())) << "Undo";
}

// The bar dies inside one of its own emissions, so the code that emits must not use the bar after
// the signal. The three branches lead there by a click on the strip, a click on a button, and the
// lock or the display running to its end.
void tst_HeraldBar::barFreedByItsOwnSignal()
{
  QFETCH(QByteArray, signal);
  QFETCH(QString, button);
  BarFixture f;
  f.Show();
  QPointer<HeraldBar> bar(f.Bar);
  // A slot that frees the bar, as a program may (delete, not deleteLater).
  m_barToFree = bar;
  QVERIFY(connect(bar.data(), signal.constData(), this, SLOT(freeBar())));
  if (signal == SIGNAL(clicked())) {
    QWidget* strip = bar->childAt(bar->width() - 8, bar->height() / 2);
    QVERIFY(strip);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() - 8, strip->height() / 2));
  } else if (!button.isEmpty()) {
    bar->setShowClose(true);
    bar->setActionCaption("Undo");
    bar->warning("x", 0, false);
    QPointer<QPushButton> target = ButtonOf(*bar, button);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
  } else {
    // Ends the lock in the "unlocked" row. In the "timerFired" row there is no lock, and the key
    // just goes to the text box while the clock advances.
    TClock::At(100, [] { Press(Qt::Key_Escape); });
    bar->warning("x", 0, signal == SIGNAL(unlocked()));
    // Runs the display out, which frees the bar in the "timerFired" row. In the "unlocked" row it
    // is gone already, and the clock must advance without it.
    TClock::Advance(kDisplayEnds);
  }
  // Retried for a while, as the signal need not have been emitted by the time the click returns.
  QTRY_VERIFY(!bar);
  // The program goes on: its window and text box still work.
  f.Edit->setFocus();
  QTest::keyClicks(f.Edit, "a");
  QCOMPARE(f.Edit->text(), QString("a"));
}

// Two states in which the user could not press a key or the padlock, so a lock would have no way
// to end.
void tst_HeraldBar::lockOutOfTheUsersReach_data()
{
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QString>("complaint");
  QTest::newRow("window not shown yet") << false << "not shown";
  QTest::newRow("bar disabled") << true << "disabled";
}

void tst_HeraldBar::lockOutOfTheUsersReach()
{
  QFETCH(bool, shown);
  QFETCH(QString, complaint);
  BarFixture f;
  if (shown) {
    f.Show();
    f.Bar->setEnabled(false);
  }
  QSignalSpy fired(f.Bar, &HeraldBar::timerFired);
  QTest::ignoreMessage(QtWarningMsg, qPrintable("HeraldBar: warning: the bar is " + complaint +
                                                ", so the warning is shown without its lock"));
  f.Bar->warning("x", 0, true);
  // The clock has not moved, so warning() returned without waiting. The warning itself still shows
  // and runs its normal cycle to timerFired.
  QCOMPARE(TClock::Now(), std::int64_t(0));
  QVERIFY(!f.Bar->isLocked());
  QCOMPARE(f.Bar->message(), QString("x"));
  TClock::Advance(kDisplayEnds);
  QCOMPARE(fired.count(), 1);
}

// Both ways to end a Qt program; closing the last window leads to quit() by Qt's default setting.
void tst_HeraldBar::programQuittingEndsTheLock_data()
{
  QTest::addColumn<bool>("lastWindowCloses");
  QTest::newRow("quit()") << false;
  QTest::newRow("its last window closed") << true;
}

// The lock is started from within exec() and waits there in a nested call, so exec() can only
// return once warning() has. Quitting must therefore end the lock too, or the program would hang.
void tst_HeraldBar::programQuittingEndsTheLock()
{
  QFETCH(bool, lastWindowCloses);
  BarFixture f;
  f.Show();
  bool returned = false;
  // The program's own event loop, as a Qt program runs it; the lock begins in it.
  QTimer::singleShot(0, f.Bar, [&] {
    f.Bar->warning("x", 0, true);
    returned = true;
  });
  TClock::At(300, [&] {
    if (lastWindowCloses)
      f.Window->close();
    else
      QCoreApplication::quit();
  });
  QCoreApplication::exec();
  QVERIFY(returned);
  // The lock ended at the moment of quitting, with no key pressed.
  QCOMPARE(TClock::Now(), std::int64_t(300));
  QVERIFY(Application->Terminated());
}

void tst_HeraldBar::dockedAtTheBottom_data() { PlacementRows(); }

void tst_HeraldBar::dockedAtTheBottom()
{
  QFETCH(bool, inStatusBar);
  BarFixture f(inStatusBar);
  f.Show();
  HeraldBar& bar = *f.Bar;
  // QRect::bottom() is the last row inside the rectangle, so a bar flush with the edge of a window
  // 200 high has its bottom at 199 and a distance of 1. The limit of 4 leaves room for a status
  // bar's margin.
  const QRect inWindow(bar.mapTo(f.Window.get(), QPoint(0, 0)), bar.size());
  // Along the bottom edge, across the window (a status bar keeps its size grip).
  QVERIFY2(f.Window->height() - inWindow.bottom() <= 4, qPrintable(QString::number(inWindow.bottom())));
  QVERIFY(inWindow.width() >= f.Window->width() - 30);
  QCOMPARE(bar.height(), bar.sizeHint().height());
  QVERIFY(bar.height() >= bar.lockButtonHeight() + 4);
  QVERIFY(bar.height() >= bar.fontMetrics().height());
  // The strip fills the bar, and follows it when the window is resized.
  bar.warning("x", 1, false);
  // childrenRect() leaves out hidden children, so this measures what is on show in the bar.
  QCOMPARE(bar.childrenRect().size(), bar.size());
  f.Window->resize(600, 300);
  // The exact width is compared only in the layout, where the bar spans the whole 600 pixels. Both
  // checks are retried because the layout follows a resize through the event loop.
  QTRY_COMPARE(bar.width(), inStatusBar ? bar.width() : 600);
  QTRY_COMPARE(bar.childrenRect().size(), bar.size());
}

void tst_HeraldBar::attachesToTheProgramsApplication()
{
  QCoreApplication* const app = QCoreApplication::instance();
  BarFixture f;
  // Has no parent and is never shown, yet must run its cycle. Declared after the fixture, it is
  // destroyed first, while the clock is still driven.
  HeraldBar second;
  QCOMPARE(QCoreApplication::instance(), app);
  QVERIFY(Application->Initialized());
  // Two bars, two strips: each runs its own cycle.
  f.Show();
  f.Bar->setDoBeep(false);
  second.setDoBeep(false);
  second.setWarningTime(300);
  f.Bar->warning("one", 0, false);
  second.warning("two", 0, false);
  // Past the second bar's 300 ms but within the first one's default time, so only the second
  // message may be gone. A timer or text shared between the bars would show here.
  TClock::Advance(FirstTickAfter(1000));
  QCOMPARE(f.Bar->message(), QString("one"));
  QCOMPARE(second.message(), QString());
}

// The strip is never given the font directly; it has to follow the bar's by inheritance. The
// larger font must also raise the size hint, and the layout then grows the bar in its own time.
void tst_HeraldBar::fontIsTheBars()
{
  BarFixture f;
  f.Show();
  QFont big = f.Bar->font();
  big.setPixelSize(30);
  f.Bar->setFont(big);
  f.Bar->warning("x", 1, false);
  // The strip draws in the font the program gives the bar, and the bar is tall enough.
  QWidget* strip = f.Bar->childAt(f.Bar->width() - 8, f.Bar->height() / 2);
  QVERIFY(strip);
  QCOMPARE(strip->font().pixelSize(), 30);
  QVERIFY(f.Bar->sizeHint().height() >= QFontMetrics(big).height());
  QTRY_VERIFY(f.Bar->height() >= QFontMetrics(big).height());
}

void tst_HeraldBar::recentMessages()
{
  BarFixture f;
  f.Show();
  HeraldBar& bar = *f.Bar;
  bar.setDoBeep(false);
  // A warning waits for the colour phase of the one before it. With none, three in a row need only
  // a tick between them.
  bar.setColorTime(0);
  bar.setHistorySize(2);
  // History entries carry the time of day, not the driven clock, so they are compared with the
  // real time. The second taken off is slack.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  for (const char* m : {"first", "second", "third"}) {
    bar.warning(m, 2, false);
    TClock::Advance(kTick);
  }
  // Three messages in a history of two drop the oldest: index 0 is the newest, "third", then
  // "second". An index past the end gives an entry with an empty text.
  QCOMPARE(bar.historyCount(), 2);
  QCOMPARE(bar.historyItem(0).text, QString("third"));
  QCOMPARE(bar.historyItem(0).level, 2);
  QVERIFY(bar.historyItem(0).time >= before);
  QCOMPARE(bar.historyItem(1).text, QString("second"));
  QCOMPARE(bar.historyItem(2).text, QString());
  bar.showHistory();
  QTRY_VERIFY(bar.isHistoryShowing());
  // Goes to whatever has the focus, so it closes the history only if the history took the focus
  // when it opened.
  Press(Qt::Key_Escape);
  QTRY_VERIFY(!bar.isHistoryShowing());
  // The user opens them from anywhere in the program's window, and Escape gives the
  // focus back where it was.
  QCOMPARE(QApplication::focusWidget(), f.Edit);
  // Sent to the text box and not to the bar: the shortcut has to work wherever the focus is in the
  // window.
  QTest::keyClick(f.Edit, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  QTRY_VERIFY(bar.isHistoryShowing());
  Press(Qt::Key_Escape);
  QTRY_VERIFY(!bar.isHistoryShowing());
  QTRY_COMPARE(QApplication::focusWidget(), f.Edit);
  bar.clearHistory();
  QCOMPARE(bar.historyCount(), 0);
}

void tst_HeraldBar::clickOnTheStrip()
{
  BarFixture f;
  f.Show();
  QSignalSpy clicked(f.Bar, &HeraldBar::clicked);
  QWidget* strip = f.Bar->childAt(f.Bar->width() - 8, f.Bar->height() / 2);
  QVERIFY(strip);
  // mouseClick wants a position in the strip's own coordinates, so the point in the bar is mapped
  // first.
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->mapFrom(f.Bar, QPoint(f.Bar->width() - 8, f.Bar->height() / 2)));
  QTRY_COMPARE(clicked.count(), 1);
}

// The times place the press in either phase: 500 while the warning colour shows, 3000 when the
// text remains but the colour has gone.
void tst_HeraldBar::buttonsEndTheDisplay_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("byEscape");
  QTest::addColumn<std::int64_t>("at");
  QTest::newRow("close clicked in the colour phase") << "Close" << false << std::int64_t(500);
  QTest::newRow("Escape on the close button while showing") << "Close" << true << std::int64_t(3000);
  QTest::newRow("action clicked in the colour phase") << "Undo" << false << std::int64_t(500);
  QTest::newRow("action clicked while showing") << "Undo" << false << std::int64_t(3000);
}

// The close and action buttons show at the bar's right while a message shows; either
// ends the display at once as its time running out does (timerFired() once, the normal
// colours back), the action emitting actionTriggered() first, while its message shows.
void tst_HeraldBar::buttonsEndTheDisplay()
{
  QFETCH(QString, button);
  QFETCH(bool, byEscape);
  QFETCH(std::int64_t, at);
  BarFixture f;
  f.Show();
  HeraldBar& bar = *f.Bar;
  bar.setShowClose(true);
  bar.setActionCaption("Undo");
  bar.setWarningBGColor1(Qt::yellow);
  QStringList emitted;
  connect(&bar, &HeraldBar::timerFired, &bar, [&] { emitted << "timerFired"; });
  // Recording the message at the moment of the signal proves that the text is still up when
  // actionTriggered is emitted; a bar that cleared it first would leave it blank here.
  connect(&bar, &HeraldBar::actionTriggered, &bar, [&] { emitted << "actionTriggered: " + bar.message(); });
  QPushButton* close = ButtonOf(bar, "Close");
  QPushButton* action = ButtonOf(bar, "Undo");
  QVERIFY(close && action);
  // Both buttons exist as soon as they are set, but stay hidden until there is a message for them
  // to act on.
  QVERIFY(!close->isVisible() && !action->isVisible());
  bar.warning("Deleted 3 files", 1, false);
  QVERIFY(close->isVisible() && action->isVisible());
  const QRect closeInBar(close->mapTo(&bar, QPoint(0, 0)), close->size());
  const QRect actionInBar(action->mapTo(&bar, QPoint(0, 0)), action->size());
  QVERIFY(closeInBar.right() >= bar.width() - 4);
  QVERIFY(actionInBar.right() < closeInBar.left());
  QPushButton* target = button == "Close" ? close : action;
  TClock::At(at, [&] {
    QVERIFY(emitted.isEmpty());
    if (byEscape) {
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Escape);
    } else {
      QTest::mouseClick(target, Qt::LeftButton);
    }
  });
  // Stops half a tick after the press, long before the display time is up, so the end must come
  // from the press itself.
  TClock::Advance(at + kTick / 2);
  QStringList expected{"timerFired"};
  if (target == action) expected.prepend("actionTriggered: Deleted 3 files");
  QCOMPARE(emitted, expected);
  QCOMPARE(bar.message(), QString());
  QVERIFY(!close->isVisible() && !action->isVisible());
  QCOMPARE(GroundOf(bar), QApplication::palette().color(QPalette::Active, QPalette::Button));
  // Runs on well past the time at which the display would have ended by itself, to show that its
  // timer was stopped and no second timerFired follows.
  TClock::Advance(2 * kDisplayEnds);
  QCOMPARE(emitted, expected);
}

void tst_HeraldBar::kindShowsItsIcon_data()
{
  QTest::addColumn<int>("level");
  QTest::addColumn<HeraldBar::MessageType>("kind");
  QTest::addColumn<int>("icon"); // QStyle::StandardPixmap, or -1: none
  QTest::newRow("level 0 of errors") << 0 << HeraldBar::Error << int(QStyle::SP_MessageBoxCritical);
  QTest::newRow("level 1 of warnings") << 1 << HeraldBar::Warning << int(QStyle::SP_MessageBoxWarning);
  QTest::newRow("level 2 of information") << 2 << HeraldBar::Information << int(QStyle::SP_MessageBoxInformation);
  QTest::newRow("level 2 of questions") << 2 << HeraldBar::Question << int(QStyle::SP_MessageBoxQuestion);
  QTest::newRow("level 1 of its own kind: none") << 1 << HeraldBar::Custom << -1;
}

// A level's kind reaches the strip: its messages show the style's icon at the bar's
// left, gone with them; a change is told once.
void tst_HeraldBar::kindShowsItsIcon()
{
  QFETCH(int, level);
  QFETCH(HeraldBar::MessageType, kind);
  QFETCH(int, icon);
  BarFixture f;
  f.Show();
  HeraldBar& bar = *f.Bar;
  const QByteArray n = QByteArray::number(level);
  // A plain white ground gives IconOn a known colour to draw the expected icon on.
  QVERIFY(bar.setProperty("warningBGColor" + n, QColor(Qt::white)));
  const QMetaProperty type = bar.metaObject()->property(bar.metaObject()->indexOfProperty("warningType" + n));
  QSignalSpy changed(&bar, type.notifySignal());
  QVERIFY(changed.isValid());
  // Written twice with the same value: the second write must not signal. Custom is the value at
  // creation, so for that row even the first write is no change, hence a count of 0.
  for (int twice = 0; twice < 2; ++twice) QVERIFY(type.write(&bar, QVariant::fromValue(kind)));
  QCOMPARE(changed.count(), kind == HeraldBar::Custom ? 0 : 1);
  if (!changed.isEmpty()) QCOMPARE(changed[0][0].value<HeraldBar::MessageType>(), kind);
  const QImage before = IconPlaceOf(bar);
  bar.warning("Serious Error", level, false);
  // Guards the comparison below: if the style's icon looked the same as bare ground, a bar that
  // drew no icon would pass.
  if (icon >= 0) QVERIFY(IconOn(bar, icon, Qt::white) != IconOn(bar, -1, Qt::white));
  QCOMPARE(IconPlaceOf(bar), IconOn(bar, icon, Qt::white));
  TClock::Advance(kDisplayEnds);
  QCOMPARE(IconPlaceOf(bar), before);
}

void tst_HeraldBar::leastWidthLeavesRoomForWhatShows_data()
{
  QTest::addColumn<bool>("showClose");
  QTest::addColumn<QString>("action");
  QTest::addColumn<HeraldBar::MessageType>("kind");
  QTest::addColumn<bool>("lock");
  QTest::newRow("nothing but the message") << false << "" << HeraldBar::Custom << false;
  QTest::newRow("close button") << true << "" << HeraldBar::Custom << false;
  QTest::newRow("action button") << false << "Details" << HeraldBar::Custom << false;
  QTest::newRow("an icon") << false << "" << HeraldBar::Information << false;
  QTest::newRow("both buttons and an icon") << true << "Undo" << HeraldBar::Error << false;
  QTest::newRow("the padlock") << false << "" << HeraldBar::Custom << true;
  QTest::newRow("the padlock and an icon") << true << "Undo" << HeraldBar::Warning << true;
}

// A bar as narrow as its layout lets it be (its least width, which follows its settings)
// shows its padlock, icon and buttons clear of one another, and between them at least
// the "…" of a long message.
void tst_HeraldBar::leastWidthLeavesRoomForWhatShows()
{
  QFETCH(bool, showClose);
  QFETCH(QString, action);
  QFETCH(HeraldBar::MessageType, kind);
  QFETCH(bool, lock);
  // Supplies the driven clock and the beep recorder only. Its own bar is left unused, and the one
  // under test sits in a narrow window of its own.
  BarFixture f;
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new HeraldBar;
  layout->addWidget(bar);
  // One pixel is less than the layout allows, so the window is held at the layout's least width,
  // which comes from the bar's minimumSizeHint().
  window.resize(1, 40);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  bar->setWarningBGColor0(Qt::white);
  bar->setWarningFGColor0(Qt::black);
  // Each set alone in a row of its own: each makes the layout ask again.
  if (showClose) bar->setShowClose(true);
  if (!action.isEmpty()) bar->setActionCaption(action);
  if (kind != HeraldBar::Custom) bar->setWarningType0(kind);
  QTRY_COMPARE(bar->width(), bar->minimumSizeHint().width());
  const int side = bar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
  // Where the left-hand items end: a padlock at 6 that is 24 wide reaches 30, and an icon of 16
  // with its 2 pixels of space moves that on to 48. With neither, the text may begin at the edge.
  int leftEnd = lock ? bar->lockButtonLeft() + bar->lockButtonWidth() : 0;
  if (kind != HeraldBar::Custom) leftEnd += 2 + side;
  // Pulled further left by each visible button in the check, so it ends at the leftmost one.
  int rightStart = bar->width() - 2;
  bool checked = false;
  const auto check = [&] {
    for (QPushButton* button : bar->findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      const QRect at(button->mapTo(bar, QPoint(0, 0)), button->size());
      QVERIFY2(at.left() >= leftEnd && at.right() < bar->width(), qPrintable(button->text()));
      rightStart = std::min(rightStart, at.left());
    }
    // It has moved only if a button is visible, and that must be so just when one is set and the
    // bar is not locked: a lock hides both buttons.
    QCOMPARE(rightStart < bar->width() - 2, (showClose || !action.isEmpty()) && !lock);
    const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts dark pixels of the black text on white in the middle half of the height, rows 5 to 14
    // of 20, strictly between the two ends. One is enough, as only the "…" may fit.
    int dark = 0;
    for (int y = shown.height() / 4; y < shown.height() * 3 / 4; ++y)
      for (int x = leftEnd + 1; x < rightStart; ++x) dark += qGray(shown.pixel(x, y)) < 128;
    QVERIFY2(dark > 0, "no text between the left and the right");
    checked = true;
  };
  if (lock)
    TClock::At(100, [&] {
      // A failing check returns only from check itself, so the click on the padlock still follows
      // and ends the lock.
      check();
      QWidget* padlock = PadlockOf(*bar);
      QVERIFY(padlock);
      QTest::mouseClick(padlock, Qt::LeftButton);
    });
  bar->warning("The printer in room 4 has run out of paper and the jobs wait for it", 0, lock);
  if (!lock) check();
  // Makes sure the check ran to its end, which for a lock depends on the callback having been
  // called at all.
  QVERIFY(checked);
}

// Makes the QApplication and runs the tests. The .moc include has to follow the class, since a
// Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(tst_HeraldBar)
#include "tst_heraldbar.moc"
