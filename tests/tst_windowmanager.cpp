// The real programs on a virtual X server with a real window manager (openbox),
// driven by real keys and clicks (xdotool): what only a window manager shows, such as
// which window a message box belongs to, or which window demands attention. Skipped, with the reason, where Xvfb,
// openbox, xdotool or xprop is missing.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A virtual X server with openbox on it, and one program: Start() returns why it
// cannot run (to skip), or empty.
struct XSession {
  QProcess Server;
  QProcess WindowManager;
  QProcess Program;
  QString Display;

  ~XSession()
  {
    for (QProcess* p : {&Program, &WindowManager, &Server})
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(10000)) p->kill();
        p->waitForFinished(10000);
      }
  }

  QString Start()
  {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        return QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(QLatin1String(tool));
    // Xvfb picks a free display and writes its number once it takes connections.
    Server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!Server.waitForStarted(10000)) return QStringLiteral("Xvfb could not start");
    QByteArray number;
    QDeadlineTimer ready(20000);
    while (!number.contains('\n') && Server.state() == QProcess::Running && !ready.hasExpired()) {
      Server.waitForReadyRead(100);
      number += Server.readAllStandardOutput();
    }
    if (!number.contains('\n')) return "Xvfb could not start: " + QString::fromLocal8Bit(Server.readAllStandardError());
    Display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    WindowManager.setProcessEnvironment(Environment());
    WindowManager.start(QStringLiteral("openbox"), {});
    if (!WindowManager.waitForStarted(10000)) return QStringLiteral("openbox could not start");
    // openbox has taken the screen once it names itself on the root window.
    QDeadlineTimer managed(20000);
    while (!Tool(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains(QLatin1String("window id")))
      if (managed.hasExpired())
        return QStringLiteral("openbox did not take the screen");
      else
        QTest::qWait(100);
    return {};
  }

  QProcessEnvironment Environment() const
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
  }

  // Starts Path and waits for its window titled Title; returns the window, or empty.
  QString Run(const QString& Path, const QStringList& Args, const QString& Title)
  {
    Program.setProcessEnvironment(Environment());
    Program.setWorkingDirectory(QFileInfo(Path).absolutePath());
    Program.start(Path, Args);
    if (!Program.waitForStarted(10000)) return {};
    return WaitForWindow(Title);
  }

  // Output of a tool run on this display (empty when it failed).
  QString Tool(const QString& Name, const QStringList& Args) const
  {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(Name, Args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  }
  bool Xdotool(const QStringList& Args) const
  {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral("xdotool"), Args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  // The window with the input focus, in decimal as xdotool gives it.
  QString Focus() const { return Tool(QStringLiteral("xdotool"), {"getwindowfocus"}); }
  QString NameOf(const QString& Window) const { return Tool(QStringLiteral("xdotool"), {"getwindowname", Window}); }
  // The window that Window is transient for (decimal), or empty.
  QString TransientFor(const QString& Window) const
  {
    const QString out = Tool(QStringLiteral("xprop"), {"-id", Window, "WM_TRANSIENT_FOR"});
    const auto m = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).match(out);
    return m.hasMatch() ? QString::number(m.captured().toULongLong(nullptr, 16)) : QString();
  }
  // Waits for the focus to go to a window titled Title (a regular expression).
  QString WaitForFocus(const QString& Title) const
  {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
      const QString w = Focus();
      if (!w.isEmpty() && QRegularExpression(Title).match(NameOf(w)).hasMatch()) return w;
      QTest::qWait(100);
    }
    return {};
  }
  QString WaitForWindow(const QString& Title)
  {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && Program.state() == QProcess::Running) {
      const QString found = Tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", Title});
      if (!found.isEmpty()) return found.split(QLatin1Char('\n')).first();
      Program.waitForFinished(100);
    }
    return {};
  }
};

} // namespace

class tst_WindowManager : public QObject {
  Q_OBJECT
private slots:
  void errorAfterAFileDialogKeepsTheProgram_data();
  void errorAfterAFileDialogKeepsTheProgram();
  void errorWhileAnotherWindowIsActiveDemandsAttention();
};

void tst_WindowManager::errorAfterAFileDialogKeepsTheProgram_data()
{
  QTest::addColumn<QString>("program");
  QTest::newRow("designer, Open of a broken form") << "designer";
  QTest::newRow("Showcase, Load from File of a file it cannot read") << "showcase";
}

// Right after a file dialog closes no window is active: an error shown then belongs
// to the window the user was working in, and pressing its OK leaves the program
// running, its window there.
void tst_WindowManager::errorAfterAFileDialogKeepsTheProgram()
{
  QFETCH(QString, program);
  XSession x;
  if (const QString why = x.Start(); !why.isEmpty()) QSKIP(qPrintable(why));
  QTemporaryDir dir;
  QString file, window;
  if (program == QLatin1String("designer")) {
    file = dir.filePath(QStringLiteral("broken.dfm"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("object Form1: TForm\n  Caption = \nend\n");
    f.close();
    window = x.Run(QStringLiteral(DESIGNER_PROGRAM), {"--package", HERALD_PACKAGE}, QStringLiteral("Herald designer$"));
    QVERIFY2(!window.isEmpty(), "the designer opened no window");
    QVERIFY(x.Xdotool({"windowactivate", "--sync", window}));
    QVERIFY(x.Xdotool({"key", "ctrl+o"}));
    QVERIFY2(!x.WaitForFocus(QStringLiteral("^Open a form file$")).isEmpty(), "no file dialog");
  } else {
    // A pipe is a file the dialog offers and the program cannot read as one.
    file = dir.filePath(QStringLiteral("pipe.msg"));
    QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    window = x.Run(QStringLiteral(SHOWCASE_PATH), {}, QStringLiteral("^Form1$"));
    QVERIFY2(!window.isEmpty(), "Showcase opened no window");
    QVERIFY(x.Xdotool({"windowactivate", "--sync", window}));
    QVERIFY(x.Xdotool({"mousemove", "--sync", "--window", window, "440", "108", "click", "1"})); // Load from File
    QVERIFY2(!x.WaitForFocus(QStringLiteral("^Message Files$")).isEmpty(), "no file dialog");
  }
  QVERIFY(x.Xdotool({"key", "ctrl+a", "BackSpace"}));
  QVERIFY(x.Xdotool({"type", "--delay", "10", file}));
  QVERIFY(x.Xdotool({"key", "Return"}));

  const QString box = x.WaitForFocus(program == QLatin1String("designer") ? QStringLiteral("^Herald designer$")
                                                                          : QStringLiteral("^Showcase$"));
  QVERIFY2(!box.isEmpty(), "no error box");
  QVERIFY(box != window);
  const QString owner = x.TransientFor(box);
  QVERIFY(x.Xdotool({"key", "Return"}));

  // Still running, its window back in front, a second later.
  QTest::qWait(1000);
  QVERIFY2(x.Program.state() == QProcess::Running, "the program ended when the error box was closed");
  QCOMPARE(owner, window);
  QVERIFY(!x.WaitForFocus(program == QLatin1String("designer") ? QStringLiteral("Herald designer$")
                                                               : QStringLiteral("^Form1$"))
               .isEmpty());
}

// A strip that reaches a user in another window (NotifyInactive): its window demands
// attention, which the window manager shows, until the user comes back to it.
void tst_WindowManager::errorWhileAnotherWindowIsActiveDemandsAttention()
{
  XSession x;
  if (const QString why = x.Start(); !why.isEmpty()) QSKIP(qPrintable(why));
  const QString window = x.Run(QStringLiteral(NOTIFY_PROBE), {}, QStringLiteral("^Notify probe$"));
  QVERIFY2(!window.isEmpty(), "the probe opened no window");
  QVERIFY2(!x.WaitForFocus(QStringLiteral("^Other window$")).isEmpty(), "its other window did not become active");
  const auto demandsAttention = [&] {
    return x.Tool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"})
        .contains(QLatin1String("_NET_WM_STATE_DEMANDS_ATTENTION"));
  };
  QVERIFY(!demandsAttention());

  x.Program.write("warn\n");
  QByteArray answer;
  QDeadlineTimer warned(20000);
  while (!answer.contains('\n') && !warned.hasExpired() && x.Program.waitForReadyRead(100))
    answer += x.Program.readAllStandardOutput();
  QCOMPARE(answer, QByteArray("warned\n"));
  QTRY_VERIFY_WITH_TIMEOUT(demandsAttention(), 20000);

  QVERIFY(x.Xdotool({"windowactivate", "--sync", window}));
  QTRY_VERIFY_WITH_TIMEOUT(!demandsAttention(), 20000);
}

QTEST_MAIN(tst_WindowManager)
#include "tst_windowmanager.moc"
