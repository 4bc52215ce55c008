#pragma once
// A session bus of the test's own (dbus-daemon), and on it the test's notification
// service (notificationservice.cpp), whose record of calls the test reads.

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

struct PrivateBus {
  QProcess Daemon;
  QString Address;

  ~PrivateBus() { Stop(); }
  // Why it cannot run (to skip), or empty.
  QString Start()
  {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
      return QStringLiteral("dbus-daemon is not installed (scripts/setup.sh installs it)");
    Daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--print-address=1", "--nofork", "--nopidfile"});
    if (!Daemon.waitForStarted(10000)) return QStringLiteral("dbus-daemon could not start");
    QByteArray line;
    QDeadlineTimer ready(20000);
    while (!line.contains('\n') && Daemon.state() == QProcess::Running && !ready.hasExpired()) {
      Daemon.waitForReadyRead(100);
      line += Daemon.readAllStandardOutput();
    }
    if (!line.contains('\n'))
      return "dbus-daemon gave no address: " + QString::fromLocal8Bit(Daemon.readAllStandardError());
    Address = QString::fromUtf8(line.trimmed());
    return {};
  }
  void Stop()
  {
    if (Daemon.state() == QProcess::NotRunning) return;
    Daemon.terminate();
    if (!Daemon.waitForFinished(10000)) Daemon.kill();
    Daemon.waitForFinished(10000);
  }
};

// A call the service was asked, as it printed it.
struct NotificationCall {
  QString Method; // Notify or CloseNotification
  uint Id = 0;
  uint Replaces = 0;
  QString App, Icon, Summary, Body;
  QStringList Actions;
};

struct NotificationService {
  QProcess Process;
  QList<NotificationCall> Calls;
  QByteArray Pending;

  ~NotificationService() { Stop(); }
  // False when it could not own the name on Bus.
  [[nodiscard]] bool Start(const PrivateBus& Bus)
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Bus.Address);
    Process.setProcessEnvironment(env);
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&Process, &QProcess::readyReadStandardOutput, &Process, [this] { Read(); });
    Process.start(QStringLiteral(NOTIFICATION_SERVICE), {});
    QDeadlineTimer ready(20000);
    while (!Ready && Process.state() != QProcess::NotRunning && !ready.hasExpired()) QTest::qWait(20);
    return Ready;
  }
  void Stop()
  {
    if (Process.state() == QProcess::NotRunning) return;
    Process.closeWriteChannel(); // its input ends: it quits
    if (!Process.waitForFinished(10000)) Process.kill();
    Process.waitForFinished(10000);
    Ready = false;
  }
  // As the user's click on the notification does.
  void Invoke(uint Id, const QString& Key) { Process.write(QStringLiteral("invoke %1 %2\n").arg(Id).arg(Key).toUtf8()); }
  // Waits for the service's record to hold Count calls.
  [[nodiscard]] bool WaitForCalls(int Count)
  {
    QDeadlineTimer deadline(20000);
    while (Calls.size() < Count && !deadline.hasExpired()) QTest::qWait(10);
    return Calls.size() >= Count;
  }

private:
  bool Ready = false;
  void Read()
  {
    Pending += Process.readAllStandardOutput();
    for (qsizetype end; (end = Pending.indexOf('\n')) >= 0; Pending.remove(0, end + 1)) {
      const QStringList f = QString::fromUtf8(Pending.left(end)).split(QLatin1Char('\t'));
      if (f.value(0) == QLatin1String("ready")) {
        Ready = true;
      } else if (f.value(0) == QLatin1String("Notify") && f.size() == 8) {
        Calls.append({f[0], f[1].toUInt(), f[2].toUInt(), f[3], f[4], f[5], f[6], f[7].split(QLatin1Char(','))});
      } else if (f.value(0) == QLatin1String("CloseNotification") && f.size() == 2) {
        NotificationCall close;
        close.Method = f[0];
        close.Id = f[1].toUInt();
        Calls.append(close);
      }
    }
  }
};
