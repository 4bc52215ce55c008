// A strip that reaches a user in another window (NotifyInactive): the desktop
// notifications it sends, through a real notification service (notificationservice.cpp)
// on a session bus of the test's own, and what a program prints where none runs
// (notifyprobe.cpp). The window's attention hint on X11: tst_windowmanager.
#include <QtTest>

#include <QTemporaryDir>

#include "heraldfixture.h"
#include "speedbutton.h"
#include "notificationbus.h"
#include "notify.h"

namespace {

const String kTitle = "Notify test";

// A strip on its shown, active form, reaching a user in another window with its
// level 0; the user's other window, not shown until they go there.
struct NotifyFixture : HeraldFixture {
  std::unique_ptr<TForm> Other;
  NotifyFixture()
  {
    Herald->SetDoBeep(false);
    Herald->SetWarningType0(mtError);
    Herald->SetNotifyInactive(true);
    Show();
    Other = std::make_unique<TForm>(nullptr);
    Other->SetBounds(500, 0, 300, 200);
  }
  // The user goes to another window.
  void Leave() { QVERIFY(ShowActive(Other.get())); }
  QWidget* Window() const { return TControlAccess::Handle(Form.get()); }
  // A click on the padlock, which needs no activation of its window first.
  void Unlock() const { QTest::mouseClick(TControlAccess::Handle(Inside(Herald).LockButton()), Qt::LeftButton); }
};

// The calls, as text: ids relative to the first Notify's ("first"), so that a row does
// not depend on how many notifications the service showed before.
QStringList Described(const QList<NotificationCall>& Calls)
{
  QStringList out;
  const uint first = Calls.isEmpty() ? 0 : Calls.first().Id;
  const auto id = [first](uint Id) { return Id == 0 ? QStringLiteral("none") : Id == first ? QStringLiteral("first") : QStringLiteral("other"); };
  for (const NotificationCall& c : Calls)
    out << (c.Method == QLatin1String("Notify") ? QStringLiteral("Notify '%1' replacing %2").arg(c.Summary, id(c.Replaces))
                                                 : QStringLiteral("%1 %2").arg(c.Method, id(c.Id)));
  return out;
}

// Runs the probe with Environment to its end: one warning, in another window.
[[nodiscard]] bool RunProbe(QProcess& Probe, QProcessEnvironment Environment)
{
  // The sanitizer build's leak checker keeps its report of known leaks to itself.
  if (Environment.contains("LSAN_OPTIONS"))
    Environment.insert("LSAN_OPTIONS", Environment.value("LSAN_OPTIONS") + ":print_suppressions=0");
  Probe.setProcessEnvironment(Environment);
  Probe.start(QStringLiteral(NOTIFY_PROBE), {});
  if (!Probe.waitForStarted(10000)) return false;
  Probe.write("warn\n");
  Probe.closeWriteChannel();
  return Probe.waitForFinished(60000) && Probe.exitStatus() == QProcess::NormalExit && Probe.exitCode() == 0 &&
         Probe.readAllStandardOutput() == "warned\n";
}

} // namespace

class tst_Notify : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void whatReachesTheDesktop_data();
  void whatReachesTheDesktop();
  void endOfTheNotification_data();
  void endOfTheNotification();
  void activatingItActivatesTheWindow_data();
  void activatingItActivatesTheWindow();
  void withoutTheServiceNothingHappensUntilItRuns();
  void nothingPrintedWithoutAService_data();
  void nothingPrintedWithoutAService();
  void closedWhenTheProgramEnds();

private:
  PrivateBus Bus;
  NotificationService Service;
};

void tst_Notify::initTestCase()
{
  if (const QString why = Bus.Start(); !why.isEmpty()) QSKIP(qPrintable(why));
  // The layer connects on its first notification, to the bus the environment names.
  qputenv("DBUS_SESSION_BUS_ADDRESS", Bus.Address.toUtf8());
  QVERIFY(Service.Start(Bus));
  Application->SetTitle(kTitle);
}

void tst_Notify::init()
{
  // Nothing of the bus is ever told on the terminal.
  QTest::failOnWarning(QRegularExpression(QStringLiteral("d-?bus"), QRegularExpression::CaseInsensitiveOption));
  Service.Calls.clear();
}

void tst_Notify::whatReachesTheDesktop_data()
{
  QTest::addColumn<bool>("notifyInactive");
  QTest::addColumn<QString>("where"); // the user: "away" in another window, "here", "minimised"
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("lock");
  QTest::addColumn<QString>("summary"); // empty: nothing reaches the desktop
  QTest::addColumn<QString>("icon");
  QTest::newRow("error, user in another window") << true << "away" << int(mtError) << false << "Error: Disk full" << "dialog-error";
  QTest::newRow("error, window minimised") << true << "minimised" << int(mtError) << false << "Error: Disk full" << "dialog-error";
  QTest::newRow("error, user in its window") << true << "here" << int(mtError) << false << "" << "";
  QTest::newRow("warning, unlocked") << true << "away" << int(mtWarning) << false << "" << "";
  QTest::newRow("no type, unlocked") << true << "away" << int(mtCustom) << false << "" << "";
  QTest::newRow("NotifyInactive false") << false << "away" << int(mtError) << false << "" << "";
  QTest::newRow("locked, no type") << true << "away" << int(mtCustom) << true << "Disk full" << "";
  QTest::newRow("locked warning") << true << "away" << int(mtWarning) << true << "Warning: Disk full" << "dialog-warning";
  QTest::newRow("locked information") << true << "away" << int(mtInformation) << true << "Information: Disk full" << "dialog-information";
  QTest::newRow("locked confirmation") << true << "away" << int(mtConfirmation) << true << "Confirmation: Disk full" << "dialog-question";
  QTest::newRow("locked, user in its window") << true << "here" << int(mtWarning) << true << "" << "";
}

// What reaches the desktop, with what; a notification shown is closed at the unlock, or
// at the end of an unlocked display. Where nothing reaches it, the next error given in
// another window is the first thing the service hears of.
void tst_Notify::whatReachesTheDesktop()
{
  QFETCH(bool, notifyInactive);
  QFETCH(QString, where);
  QFETCH(int, type);
  QFETCH(bool, lock);
  QFETCH(QString, summary);
  QFETCH(QString, icon);
  NotifyFixture f;
  f.Herald->SetNotifyInactive(notifyInactive);
  f.Herald->SetWarningType0(TMsgDlgType(type));
  if (where == QLatin1String("away")) f.Leave();
  if (where == QLatin1String("minimised")) {
    f.Window()->showMinimized();
    QTRY_VERIFY(f.Window()->isMinimized());
  }
  const bool reached = !summary.isEmpty();

  if (lock) {
    bool notifiedWhileLocked = false;
    TClock::At(100, [&] {
      if (reached) notifiedWhileLocked = Service.WaitForCalls(1);
      f.Unlock();
    });
    f.Herald->Warning("Disk full", 0, true);
    QVERIFY(!f.Herald->Locked());
    QCOMPARE(notifiedWhileLocked, reached);
  } else {
    f.Herald->Warning("Disk full", 0, false);
    if (reached) QVERIFY(Service.WaitForCalls(1));
    TClock::Advance(kDisplayEnds);
    QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
  }

  if (reached) {
    QVERIFY(Service.WaitForCalls(2));
    const NotificationCall shown = Service.Calls[0];
    QCOMPARE(shown.Method, QStringLiteral("Notify"));
    QCOMPARE(shown.Summary, summary);
    QCOMPARE(shown.Icon, icon);
    QCOMPARE(shown.App, QString::fromStdString(kTitle));
    QCOMPARE(shown.Replaces, 0u);
    QVERIFY(shown.Actions.contains(QStringLiteral("default")));
    QCOMPARE(Described(Service.Calls), (QStringList{"Notify '" + summary + "' replacing none", "CloseNotification first"}));
    return;
  }
  f.Herald->SetNotifyInactive(true);
  f.Herald->SetWarningType0(mtError);
  if (where != QLatin1String("away")) f.Leave();
  f.Herald->Warning("Next", 0, false);
  TClock::Advance(kDisplayEnds);
  QVERIFY(Service.WaitForCalls(2));
  QCOMPARE(Described(Service.Calls), (QStringList{"Notify 'Error: Next' replacing none", "CloseNotification first"}));
}

void tst_Notify::endOfTheNotification_data()
{
  QTest::addColumn<QString>("step"); // what follows the error "First" given in another window
  QTest::addColumn<bool>("atOnce");  // before the service answered it
  QTest::addColumn<QStringList>("calls");
  const QStringList closed{"Notify 'Error: First' replacing none", "CloseNotification first"};
  const QStringList replaced{"Notify 'Error: First' replacing none", "Notify 'Error: Second' replacing first",
                             "CloseNotification first"};
  QTest::newRow("the display ends") << "end" << false << closed;
  QTest::newRow("an ordinary warning replaces it") << "ordinary" << false << closed;
  QTest::newRow("an ordinary warning at once") << "ordinary" << true << closed;
  QTest::newRow("the strip is destroyed") << "destroy" << false << closed;
  QTest::newRow("the strip is destroyed at once") << "destroy" << true << closed;
  QTest::newRow("NotifyInactive set false") << "off" << false << closed;
  QTest::newRow("another error, replacing it") << "error" << false << replaced;
  QTest::newRow("another error at once") << "error" << true << replaced;
}

// None is left stale on the desktop, and a strip that shows one error after another has
// one notification, replaced.
void tst_Notify::endOfTheNotification()
{
  QFETCH(QString, step);
  QFETCH(bool, atOnce);
  QFETCH(QStringList, calls);
  NotifyFixture f;
  f.Leave();
  f.Herald->Warning("First", 0, false);
  if (!atOnce) QVERIFY(Service.WaitForCalls(1));
  if (step == QLatin1String("ordinary")) {
    f.Herald->Warning("Ordinary", 1, false);
  } else if (step == QLatin1String("destroy")) {
    f.Form.reset();
  } else if (step == QLatin1String("off")) {
    f.Herald->SetNotifyInactive(false);
  } else if (step == QLatin1String("error")) {
    f.Herald->Warning("Second", 0, false);
    QVERIFY(Service.WaitForCalls(2));
  }
  if (f.Form) TClock::Advance(kDisplayEnds + kColourEnds);
  QVERIFY(Service.WaitForCalls(int(calls.size())));
  QCOMPARE(Described(Service.Calls), calls);
}

void tst_Notify::activatingItActivatesTheWindow_data()
{
  QTest::addColumn<bool>("minimised");
  QTest::newRow("behind another window") << false;
  QTest::newRow("minimised") << true;
}

void tst_Notify::activatingItActivatesTheWindow()
{
  QFETCH(bool, minimised);
  NotifyFixture f;
  f.Leave();
  if (minimised) {
    f.Window()->showMinimized();
    QTRY_VERIFY(f.Window()->isMinimized());
  }
  QVERIFY(!WindowActive(f.Herald));
  f.Herald->Warning("Disk full", 0, false);
  QVERIFY(Service.WaitForCalls(1));
  Service.Invoke(Service.Calls[0].Id, QStringLiteral("default"));
  QTRY_VERIFY(WindowActive(f.Herald));
  QVERIFY(!f.Window()->isMinimized());
  TClock::Advance(kDisplayEnds);
  QVERIFY(Service.WaitForCalls(2));
}

// A program where no service runs goes on as ever; once one runs, it is reached.
void tst_Notify::withoutTheServiceNothingHappensUntilItRuns()
{
  Service.Stop();
  NotifyFixture f;
  f.Leave();
  f.Herald->Warning("Nobody hears", 0, false);
  TClock::Advance(kColourEnds);
  TClock::At(100, [&] { f.Unlock(); });
  f.Herald->Warning("Nobody hears either", 0, true);
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
  QVERIFY(Service.Start(Bus));
  f.Herald->Warning("Heard", 0, false);
  TClock::Advance(kDisplayEnds);
  QVERIFY(Service.WaitForCalls(2));
  QCOMPARE(Described(Service.Calls), (QStringList{"Notify 'Error: Heard' replacing none", "CloseNotification first"}));
}

void tst_Notify::nothingPrintedWithoutAService_data()
{
  QTest::addColumn<QString>("bus");
  QTest::newRow("no session bus") << "";
  QTest::newRow("a bus address where none listens") << "unix:path=/nonexistent/herald-no-bus";
  QTest::newRow("a bus without the service") << "private";
}

// A real program, its real standard error: not a word, whatever the bus.
void tst_Notify::nothingPrintedWithoutAService()
{
  QFETCH(QString, bus);
  PrivateBus empty;
  QTemporaryDir runtime; // holds no bus
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.remove(QStringLiteral("DISPLAY"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  if (bus == QLatin1String("private")) {
    if (const QString why = empty.Start(); !why.isEmpty()) QSKIP(qPrintable(why));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), empty.Address);
  } else if (!bus.isEmpty()) {
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
  }
  QProcess probe;
  QVERIFY(RunProbe(probe, env));
  QCOMPARE(QString::fromLocal8Bit(probe.readAllStandardError()), QString());
}

// A program that ends while its strip shows an error leaves nothing of it on the desktop:
// its forms outlive the end, and its notification does not.
void tst_Notify::closedWhenTheProgramEnds()
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Bus.Address);
  QProcess probe;
  QVERIFY(RunProbe(probe, env));
  QVERIFY(Service.WaitForCalls(2));
  QCOMPARE(Service.Calls[0].App, QStringLiteral("Notify probe"));
  QCOMPARE(Described(Service.Calls), (QStringList{"Notify 'Error: Disk full' replacing none", "CloseNotification first"}));
}

QTEST_MAIN(tst_Notify)
#include "tst_notify.moc"
