// The real programs on a Wayland desktop: Showcase, a program that stays busy after a
// warning, and the design host, in a headless compositor the test starts. Keys and
// clicks come through the compositor's virtual-keyboard and virtual-pointer protocols,
// pictures through its screen-copy protocol. Where no compositor can start, every test
// is skipped and the program ends with status 77.
#include <QtTest>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include "waylandsession.h"

namespace {

constexpr int kSkipped = 77;
constexpr int kWaitMs = 30000;

// Showcase's client area, from its form: the strip along the bottom and the padlock
// button on it.
const QSize kShowcaseClient(549, 377);
const QRect kStrip(0, 357, 549, 20);
const QRect kPadlock(2 + 1, 357 + 1 + 1, 16, 16); // the glyph inside the button's bevel
// Where the user clicks: row 1's Show, its text box, the unlock-key field (right of its
// text), the padlock.
const QPoint kShow1(491, 14);
const QPoint kEdit1(125, 15);
const QPoint kEdit6End(232, 167);
const QPoint kPadlockButton(11, 367);

// Share of the pixels of Area (in Image) that Test accepts.
double ShareOf(const QImage& Image, const QRect& Area, const std::function<bool(QColor)>& Test)
{
  const QRect r = Area & Image.rect();
  if (r.isEmpty()) return 0;
  int hits = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) hits += Test(Image.pixelColor(x, y));
  return double(hits) / (r.width() * r.height());
}

bool IsRed(QColor c) { return c == QColor(Qt::red); }
bool IsDark(QColor c) { return c.red() < 64 && c.green() < 64 && c.blue() < 64; }

// A program of the session, its window, and what it wrote.
struct TClient {
  QProcess Process;
  TWaylandSession::TWindow Window;

  ~TClient()
  {
    if (Process.state() == QProcess::NotRunning) return;
    Process.kill();
    Process.waitForFinished(10000);
  }
  QString Errors() { return QString::fromLocal8Bit(Process.readAllStandardError()); }
};

} // namespace

class tst_Wayland : public QObject {
  Q_OBJECT
public:
  bool Skipped() const { return FSkipped; }

private slots:
  void initTestCase();
  void showcaseLocksAndUnlocksByKey();
  void showcaseLocksAndUnlocksByPointer();
  void showcaseUnlockKeyOnAnotherLayout();
  void busyProgramShowsItsWarning();
  void designHostShowsItsWindowAndEnds();

private:
  // Starts Showcase and waits for its strip in the normal colours.
  bool LaunchShowcase(TClient& Showcase);
  // Locked: the strip red, the padlock on it. Unlocked: no padlock, the strip as Red says.
  bool Locked(const QImage& Picture, const QRect& Window) const;
  bool Unlocked(const QImage& Picture, const QRect& Window, bool Red) const;
  // Whether the compositor gives the keyboard to the client's window.
  bool FocusedWindowOf(const TClient& Client) const;
  // Starts Program in the session and waits for its window titled Title.
  bool Launch(TClient& Client, const QString& Program, const QStringList& Args, const QString& Title);
  // A screenshot once Test holds for it, or the last one taken when it never did.
  QImage WaitForPicture(const std::function<bool(const QImage&)>& Test, bool& Held);
  // Closes the client's windows as the user does and checks that the program ends
  // well, having said nothing.
  void CloseAndCheckEnd(TClient& Client);

  TWaylandSession FSession;
  bool FSkipped = false;
};

void tst_Wayland::initTestCase()
{
  QString why;
  if (!FSession.Start(WAYLAND_INPUT_PATH, why)) {
    FSkipped = true;
    QSKIP(qPrintable("no Wayland compositor can start here: " + why));
  }
}

bool tst_Wayland::FocusedWindowOf(const TClient& Client) const
{
  QString error;
  for (const TWaylandSession::TWindow& w : FSession.Windows(error))
    if (w.Pid == Client.Process.processId()) return w.Focused;
  return false;
}

bool tst_Wayland::Launch(TClient& Client, const QString& Program, const QStringList& Args, const QString& Title)
{
  Client.Process.setProcessEnvironment(FSession.ClientEnvironment());
  Client.Process.setWorkingDirectory(QFileInfo(Program).absolutePath());
  Client.Process.start(Program, Args);
  if (!Client.Process.waitForStarted(10000)) {
    qWarning("%s did not start: %s", qPrintable(Program), qPrintable(Client.Process.errorString()));
    return false;
  }
  QDeadlineTimer shown(kWaitMs);
  QString error;
  while (!shown.hasExpired() && Client.Process.state() == QProcess::Running) {
    for (const TWaylandSession::TWindow& w : FSession.Windows(error))
      if (w.Pid == Client.Process.processId() && w.Title == Title) {
        Client.Window = w;
        return true;
      }
    Client.Process.waitForFinished(100);
  }
  qWarning("%s opened no window titled %s: %s %s", qPrintable(Program), qPrintable(Title), qPrintable(error),
           qPrintable(Client.Errors()));
  return false;
}

QImage tst_Wayland::WaitForPicture(const std::function<bool(const QImage&)>& Test, bool& Held)
{
  QDeadlineTimer deadline(kWaitMs);
  QImage picture;
  QString error;
  do {
    picture = FSession.Screenshot(error);
    Held = !picture.isNull() && Test(picture);
    if (Held) return picture;
    QTest::qWait(50);
  } while (!deadline.hasExpired());
  if (picture.isNull()) qWarning("no screenshot: %s", qPrintable(error));
  return picture;
}

void tst_Wayland::CloseAndCheckEnd(TClient& Client)
{
  QString error;
  QVERIFY2(FSession.Close(Client.Process.processId(), error), qPrintable(error));
  QVERIFY2(Client.Process.waitForFinished(kWaitMs), "the program did not end when its window was closed");
  QCOMPARE(Client.Process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(Client.Process.exitCode(), 0);
  // Nothing alarming, nothing at all: the place of the window, the beep without sound
  // or bell, the keyboards coming and going are all the compositor's business.
  const QString errors = Client.Errors();
  QVERIFY2(errors.isEmpty(), qPrintable("the program wrote: " + errors));
}

bool tst_Wayland::LaunchShowcase(TClient& Showcase)
{
  if (!Launch(Showcase, SHOWCASE_PATH, {}, "Form1")) return false;
  const QRect strip = kStrip.translated(Showcase.Window.Rect.topLeft());
  bool held = false;
  WaitForPicture([&](const QImage& p) { return ShareOf(p, strip, IsRed) == 0 && ShareOf(p, strip, IsDark) < 0.5; },
                 held);
  if (!held) qWarning("the strip is not in its normal colours at the start");
  return held;
}

bool tst_Wayland::Locked(const QImage& Picture, const QRect& Window) const
{
  return ShareOf(Picture, kStrip.translated(Window.topLeft()), IsRed) > 0.8 &&
         ShareOf(Picture, kPadlock.translated(Window.topLeft()), IsDark) > 0.05;
}

bool tst_Wayland::Unlocked(const QImage& Picture, const QRect& Window, bool Red) const
{
  const double red = ShareOf(Picture, kStrip.translated(Window.topLeft()), IsRed);
  return (Red ? red > 0.8 : red == 0) && ShareOf(Picture, kPadlock.translated(Window.topLeft()), IsDark) == 0;
}

void tst_Wayland::showcaseLocksAndUnlocksByKey()
{
  TClient showcase;
  QVERIFY(LaunchShowcase(showcase));
  // The compositor chose the place: the whole window on the output, at its own size.
  const QRect window = showcase.Window.Rect;
  QCOMPARE(window.size(), kShowcaseClient);
  QVERIFY2(QRect(0, 0, 1024, 768).contains(window),
           qPrintable(QString("window at %1,%2").arg(window.x()).arg(window.y())));
  QVERIFY(showcase.Window.Focused);

  // Load from File has the focus first; Tab moves it to row 1's Show, the space key
  // presses that.
  QString error;
  bool held = false;
  QVERIFY2(FSession.Key("Tab", error), qPrintable(error));
  QVERIFY2(FSession.Key("space", error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Locked(p, window); }, held);
  QVERIFY2(held, "row 1 did not turn the strip red with the padlock");

  // A wrong key, and an attempt to move the focus away: the lock holds, and the focus
  // stays in the strip, where Escape is heard.
  QVERIFY2(FSession.Key("Return", error), qPrintable(error));
  QVERIFY2(FSession.Key("Tab", error), qPrintable(error));
  QTest::qWait(1000);
  const QImage picture = FSession.Screenshot(error);
  QVERIFY2(!picture.isNull(), qPrintable(error));
  QVERIFY2(Locked(picture, window), "a wrong key or Tab undid the lock");

  // Another window takes the keyboard for a while; when it is gone, the locked window
  // has it again, with the focus still in the strip.
  {
    TClient other;
    QVERIFY(Launch(other, BUSY_WARNING_PATH, {}, "Busy warning"));
    QVERIFY(other.Window.Focused);
    CloseAndCheckEnd(other);
    if (QTest::currentTestFailed()) return;
  }
  QDeadlineTimer refocused(kWaitMs);
  while (!refocused.hasExpired() && !FocusedWindowOf(showcase)) QTest::qWait(50);
  QVERIFY2(FocusedWindowOf(showcase), "the locked window did not get the keyboard back");

  QVERIFY2(FSession.Key("Escape", error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Unlocked(p, window, true); }, held);
  QVERIFY2(held, "Escape did not unlock: the padlock is still shown");
  // The colour phase runs from the unlock, then the normal colours come back.
  WaitForPicture([&](const QImage& p) { return Unlocked(p, window, false); }, held);
  QVERIFY2(held, "the strip stayed red after its colour time");

  CloseAndCheckEnd(showcase);
}

void tst_Wayland::showcaseLocksAndUnlocksByPointer()
{
  TClient showcase;
  QVERIFY(LaunchShowcase(showcase));
  const QRect window = showcase.Window.Rect;
  auto at = [&](QPoint p) { return window.topLeft() + p; };
  QString error;
  bool held = false;

  QVERIFY2(FSession.Click(at(kShow1), error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Locked(p, window); }, held);
  QVERIFY2(held, "a click on row 1's Show did not lock");
  // A click into a text box elsewhere: the focus goes straight back to the strip, so
  // Escape still unlocks.
  QVERIFY2(FSession.Click(at(kEdit1), error), qPrintable(error));
  QVERIFY2(FSession.Key("Escape", error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Unlocked(p, window, true); }, held);
  QVERIFY2(held, "after a click elsewhere Escape did not unlock");

  // Locked again (once the colour phase of the first has ended), and the padlock
  // clicked.
  QVERIFY2(FSession.Click(at(kShow1), error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Locked(p, window); }, held);
  QVERIFY2(held, "the second click on Show did not lock");
  QVERIFY2(FSession.Click(at(kPadlockButton), error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Unlocked(p, window, true); }, held);
  QVERIFY2(held, "a click on the padlock did not unlock");

  CloseAndCheckEnd(showcase);
}

void tst_Wayland::showcaseUnlockKeyOnAnotherLayout()
{
  // With the unlock key 65 (the A key), a Russian keyboard unlocks with the key at the
  // A place, which gives a Cyrillic letter; the one at the Q place does not.
  enum { KeyQ = 16, KeyA = 30 }; // evdev codes
  TClient showcase;
  QVERIFY(LaunchShowcase(showcase));
  const QRect window = showcase.Window.Rect;
  QString error;
  bool held = false;
  QVERIFY2(FSession.Click(window.topLeft() + kEdit6End, error), qPrintable(error));
  QVERIFY2(FSession.Key("End", error), qPrintable(error));
  QVERIFY2(FSession.Key("BackSpace", error), qPrintable(error));
  QVERIFY2(FSession.Key("BackSpace", error), qPrintable(error));
  QVERIFY2(FSession.Type("65", error), qPrintable(error));
  QVERIFY2(FSession.Click(window.topLeft() + kShow1, error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Locked(p, window); }, held);
  QVERIFY2(held, "row 1 did not lock");

  QVERIFY2(FSession.KeysOfLayout("ru", {KeyQ}, error), qPrintable(error));
  QTest::qWait(1000);
  const QImage picture = FSession.Screenshot(error);
  QVERIFY2(!picture.isNull(), qPrintable(error));
  QVERIFY2(Locked(picture, window), "the key at the Q place unlocked");
  QVERIFY2(FSession.KeysOfLayout("ru", {KeyA}, error), qPrintable(error));
  WaitForPicture([&](const QImage& p) { return Unlocked(p, window, true); }, held);
  QVERIFY2(held, "the key at the A place of a Russian keyboard did not unlock");

  CloseAndCheckEnd(showcase);
}

void tst_Wayland::busyProgramShowsItsWarning()
{
  TClient busy;
  QVERIFY(Launch(busy, BUSY_WARNING_PATH, {"4000"}, "Busy warning"));
  const QRect strip = QRect(0, 80, 300, 20).translated(busy.Window.Rect.topLeft());
  QString error;
  QVERIFY2(FSession.Key("space", error), qPrintable(error));
  QVERIFY2(busy.Process.waitForReadyRead(kWaitMs), "the program did not start its busy time");
  QCOMPARE(busy.Process.readLine().trimmed(), QByteArray("busy"));
  // Taken while the program is away from its event loop.
  const QImage picture = FSession.Screenshot(error);
  QVERIFY2(!picture.isNull(), qPrintable(error));
  const bool stillBusy = !busy.Process.canReadLine();
  QVERIFY2(ShareOf(picture, strip, IsRed) > 0.8, "the warning did not reach the screen before the busy time");
  QVERIFY2(stillBusy, "the busy time ended before the screenshot was taken");
  QVERIFY(busy.Process.waitForReadyRead(kWaitMs));
  QCOMPARE(busy.Process.readLine().trimmed(), QByteArray("idle"));
  CloseAndCheckEnd(busy);
}

void tst_Wayland::designHostShowsItsWindowAndEnds()
{
  TClient designer;
  // A new form, not saved yet, has no file name.
  QVERIFY(Launch(designer, DESIGNER_PROGRAM, {"--package", HERALD_PACKAGE}, "Untitled - Herald designer"));
  QCOMPARE(designer.Window.Rect.size(), QSize(820, 600));
  // Its picture is on the output, light where the compositor's background is dark.
  bool held = false;
  const QRect area = designer.Window.Rect;
  auto light = [](QColor c) { return c.red() > 180 && c.green() > 180 && c.blue() > 180; };
  const QRect background(1008, 752, 16, 16); // a corner of the output no window covers
  WaitForPicture([&](const QImage& p) { return ShareOf(p, background, light) == 0 && ShareOf(p, area, light) > 0.5; },
                 held);
  QVERIFY2(held, "the designer window shows nothing");
  CloseAndCheckEnd(designer);
}

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  tst_Wayland test;
  const int failed = QTest::qExec(&test, argc, argv);
  return failed ? failed : test.Skipped() ? kSkipped : 0;
}

#include "tst_wayland.moc"
