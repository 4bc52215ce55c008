#include "notify.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QWidget>

#include <functional>
#include <optional>

#include <sys/stat.h>

#include "application.h"
#include "controls_p.h"
#include "notify_p.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The layer's own connection to the session bus, apart from the one Qt shares among
// its parts: made on the first notification, and only then.
const QString kConnectionName = QStringLiteral("vcl-notifications");
// How long a program that ends waits for the service to close what it shows, ms.
constexpr int kLastCloseTimeout = 500;

QWidget* WindowOf(const TControl* Control)
{
  QWidget* h = Control ? TControlAccess::Handle(Control) : nullptr;
  return h ? h->window() : nullptr;
}

// An address's value with the bytes D-Bus wants escaped as %XX.
QString EscapedAddressValue(const QString& Value)
{
  QString out;
  for (const char c : Value.toUtf8()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
    if (plain)
      out += QLatin1Char(c);
    else
      out += QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
  }
  return out;
}

// The session bus the user's desktop runs: the one the environment names, else the
// user's bus in the runtime folder. Never the fallback of the bus library, which starts
// a bus of the program's own through the X display: no notification service runs there,
// and the daemon it leaves behind would serve nobody.
QString SessionBusAddress()
{
  const QString named = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!named.isEmpty()) return named;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) return {};
  const QString path = runtime + QStringLiteral("/bus");
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  return QStringLiteral("unix:path=") + EscapedAddressValue(path);
}

// The connection, or none: connected once, on first use.
std::optional<QDBusConnection> Bus()
{
  static const bool connected = [] {
    const QString address = SessionBusAddress();
    return !address.isEmpty() && QDBusConnection::connectToBus(address, kConnectionName).isConnected();
  }();
  if (!connected) return std::nullopt;
  QDBusConnection bus(kConnectionName);
  if (!bus.isConnected()) return std::nullopt;
  return bus;
}

// Runs Handler with the answer to Call once it comes; never before this returns.
void WhenAnswered(const QDBusPendingCall& Call, std::function<void(const QDBusMessage&)> Handler)
{
  // The application owns it: an answer that never comes leaves nothing behind at exit.
  auto* watcher = new QDBusPendingCallWatcher(Call, QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [Handler = std::move(Handler)](QDBusPendingCallWatcher* w) {
                     w->deleteLater();
                     Handler(w->reply());
                   });
}

QDBusMessage ServiceCall(const QString& Method)
{
  QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, Method);
  // Only a service that runs: one the bus would start for us first may take long, and
  // one that runs is what the user sees.
  m.setAutoStartService(false);
  return m;
}

} // namespace

// What the service shows of ours, and what is on its way to it.
struct TNotificationState {
  struct TWanted {
    QString Summary;
    QString Icon;
  };
  QString Owner; // the service's unique name on the bus: the sender of its signals
  uint Id = 0;   // the notification it shows of ours; 0 for none
  bool Asking = false;
  // Wanted once the call on its way is answered: sent then, replacing what it shows.
  std::optional<TWanted> Next;
  bool CloseWhenAnswered = false;
};

namespace {

void Settle(const std::shared_ptr<TNotificationState>& S);

// Asks the bus whether the service runs, then the service to show W in place of ours.
// One call at a time: the next one replaces by the id the first one's answer gives.
void Send(const std::shared_ptr<TNotificationState>& S, const TNotificationState::TWanted& W)
{
  const std::optional<QDBusConnection> bus = Bus();
  if (!bus) return;
  S->Asking = true;
  QDBusMessage owner = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
  owner << kService;
  WhenAnswered(bus->asyncCall(owner), [S, W](const QDBusMessage& Reply) {
    const std::optional<QDBusConnection> bus = Bus();
    if (!bus || Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().size() != 1) {
      // No service runs: nothing of ours is on the desktop.
      S->Asking = false;
      S->Id = 0;
      Settle(S);
      return;
    }
    // A service that started since shows nothing of ours.
    const QString owner = Reply.arguments().constFirst().toString();
    if (owner != S->Owner) S->Id = 0;
    S->Owner = owner;
    QDBusMessage notify = ServiceCall(QStringLiteral("Notify"));
    // The summary is plain text to every service (the body may be read as markup).
    notify << QString::fromStdString(Application->GetTitle()) << S->Id << W.Icon << W.Summary << QString()
           << QStringList{QStringLiteral("default"),
                          QCoreApplication::translate("TDesktopNotification", "Show")}
           << QVariantMap() << qint32(-1);
    WhenAnswered(bus->asyncCall(notify), [S](const QDBusMessage& Reply) {
      S->Asking = false;
      const bool shown = Reply.type() == QDBusMessage::ReplyMessage && Reply.arguments().size() == 1 &&
                         Reply.arguments().constFirst().metaType() == QMetaType::fromType<uint>();
      S->Id = shown ? Reply.arguments().constFirst().toUInt() : 0;
      Settle(S);
    });
  });
}

// Wait: until the service answers, or for kLastCloseTimeout.
void CloseNow(const std::shared_ptr<TNotificationState>& S, bool Wait = false)
{
  const uint id = S->Id;
  S->Id = 0;
  std::optional<QDBusConnection> bus = Bus();
  if (!id || !bus) return;
  QDBusMessage close = ServiceCall(QStringLiteral("CloseNotification"));
  close << id;
  // Its answer is of no use otherwise: the notification is gone, or was already.
  if (Wait)
    bus->call(close, QDBus::Block, kLastCloseTimeout);
  else
    bus->send(close);
}

// What was asked while a call was on its way.
void Settle(const std::shared_ptr<TNotificationState>& S)
{
  if (S->Next) {
    const TNotificationState::TWanted next = *S->Next;
    S->Next.reset();
    Send(S, next);
  } else if (S->CloseWhenAnswered) {
    S->CloseWhenAnswered = false;
    CloseNow(S);
  }
}

// The arguments of a signal of the service's about our notification, or none.
std::optional<QList<QVariant>> OursFrom(const QDBusMessage& Message, const TNotificationState& S)
{
  const QList<QVariant> args = Message.arguments();
  if (S.Id == 0 || Message.service() != S.Owner || args.size() != 2 || args[0].toUInt() != S.Id) return std::nullopt;
  return args;
}

} // namespace

// ---- The attention of the window ----------------------------------------------------

bool WindowActive(const TControl* Control)
{
  const QWidget* w = WindowOf(Control);
  return w && w->isActiveWindow() && !w->isMinimized();
}

void RequestAttention(const TControl* Control)
{
  QWidget* w = WindowOf(Control);
  // Until the user activates the window (0): the window system then takes the hint off.
  if (w && !WindowActive(Control)) QApplication::alert(w, 0);
}

const char* NotificationIconName(TMsgDlgType Type)
{
  switch (Type) {
  case mtError: return "dialog-error";
  case mtWarning: return "dialog-warning";
  case mtInformation: return "dialog-information";
  case mtConfirmation: return "dialog-question";
  default: return "";
  }
}

// ---- The notification -------------------------------------------------------------

TDesktopNotificationPrivate::TDesktopNotificationPrivate(TControl* AControl)
    : Control(AControl), State(std::make_shared<TNotificationState>())
{
}

TDesktopNotificationPrivate::~TDesktopNotificationPrivate()
{
  if (!Listening) return;
  if (std::optional<QDBusConnection> bus = Bus()) {
    bus->disconnect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(ActionInvoked(QDBusMessage)));
    bus->disconnect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(NotificationClosed(QDBusMessage)));
  }
}

void TDesktopNotificationPrivate::Listen()
{
  if (Listening) return;
  std::optional<QDBusConnection> bus = Bus();
  if (!bus) return;
  Listening = true;
  // From any sender: a service named here would be looked up on the bus at once, and
  // waited for. Each signal is checked against the sender of the service's answers.
  bus->connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(QDBusMessage)));
  bus->connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(NotificationClosed(QDBusMessage)));
  // A program's forms, and their controls, outlive its event loop: what they show is
  // closed as the loop ends. Waited for, the close cannot be lost as the program exits.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { CloseNow(State, true); });
}

void TDesktopNotificationPrivate::ActionInvoked(const QDBusMessage& Message)
{
  const std::optional<QList<QVariant>> args = OursFrom(Message, *State);
  if (!args || (*args)[1].toString() != QLatin1String("default")) return;
  QWidget* w = WindowOf(Control);
  // A window the program hid stays hidden.
  if (!w || !w->isVisible()) return;
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->raise();
  w->activateWindow();
}

void TDesktopNotificationPrivate::NotificationClosed(const QDBusMessage& Message)
{
  if (OursFrom(Message, *State)) State->Id = 0;
}

TDesktopNotification::TDesktopNotification(TControl* Control) : d(std::make_unique<TDesktopNotificationPrivate>(Control))
{
}

TDesktopNotification::~TDesktopNotification() { Close(); }

void TDesktopNotification::Show(const String& Text, TMsgDlgType Type)
{
  if (!Bus()) return;
  d->Listen();
  const TNotificationState::TWanted wanted{QString::fromStdString(Text), QString::fromLatin1(NotificationIconName(Type))};
  TNotificationState& s = *d->State;
  s.CloseWhenAnswered = false;
  if (s.Asking)
    s.Next = wanted;
  else
    Send(d->State, wanted);
}

void TDesktopNotification::Close()
{
  TNotificationState& s = *d->State;
  s.Next.reset();
  if (s.Asking)
    s.CloseWhenAnswered = true;
  else
    CloseNow(d->State);
}
