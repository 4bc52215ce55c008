// A desktop notification service for tests: owns org.freedesktop.Notifications on the
// session bus of DBUS_SESSION_BUS_ADDRESS and records what it is asked.
//
// Standard output, one line per event, fields separated by tabs:
//   ready                                  the name is owned
//   Notify <id> <replaces> <app> <icon> <summary> <body> <actions, comma-separated>
//   CloseNotification <id>
// Standard input, one command per line:
//   invoke <id> <action key>               emits ActionInvoked, as the user's click does
// It ends when its input ends.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>

#include <iostream>

#include <unistd.h>

namespace {

void Print(const QStringList& Fields)
{
  std::cout << Fields.join(QLatin1Char('\t')).toStdString() << std::endl;
}

} // namespace

class NotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  using QObject::QObject;

public slots:
  uint Notify(const QString& AppName, uint ReplacesId, const QString& Icon, const QString& Summary,
              const QString& Body, const QStringList& Actions, const QVariantMap&, int)
  {
    const uint id = ReplacesId ? ReplacesId : ++LastId;
    Print({QStringLiteral("Notify"), QString::number(id), QString::number(ReplacesId), AppName, Icon, Summary, Body,
           Actions.join(QLatin1Char(','))});
    return id;
  }
  void CloseNotification(uint Id)
  {
    Print({QStringLiteral("CloseNotification"), QString::number(Id)});
    emit NotificationClosed(Id, 3); // closed by a call of CloseNotification
  }
  QStringList GetCapabilities() { return {QStringLiteral("actions")}; }
  QString GetServerInformation(QString& Vendor, QString& Version, QString& SpecVersion)
  {
    Vendor = QStringLiteral("tests");
    Version = QStringLiteral("1");
    SpecVersion = QStringLiteral("1.2");
    return QStringLiteral("notificationservice");
  }

signals:
  void ActionInvoked(uint Id, const QString& ActionKey);
  void NotificationClosed(uint Id, uint Reason);

private:
  uint LastId = 0;
};

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  NotificationService service;
  if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
      !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
    std::cerr << "notificationservice: cannot own org.freedesktop.Notifications: "
              << bus.lastError().message().toStdString() << std::endl;
    return 1;
  }
  Print({QStringLiteral("ready")});

  // Read as it comes, not through a buffered stream: lines that arrive together are
  // all handled at once.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char chunk[512];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      input.setEnabled(false);
      app.quit();
      return;
    }
    pending.append(chunk, n);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
      const QStringList words = QString::fromUtf8(pending.left(end)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (words.size() == 3 && words[0] == QLatin1String("invoke"))
        emit service.ActionInvoked(words[1].toUInt(), words[2]);
    }
  });
  return app.exec();
}

#include "notificationservice.moc"
