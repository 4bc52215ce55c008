#pragma once
// The desktop notification's side on the session bus. Private to vcl/.

#include <QObject>

#include <memory>

class QDBusMessage;
class TControl;
struct TNotificationState;

class TDesktopNotificationPrivate : public QObject {
  Q_OBJECT
public:
  explicit TDesktopNotificationPrivate(TControl* AControl);
  ~TDesktopNotificationPrivate() override;

  // Hears the service's signals, and the end of the event loop, from the first
  // notification on.
  void Listen();

  TControl* const Control;
  // Shared with the calls on their way, which may be answered after this is gone: a
  // notification shown then is closed at once.
  const std::shared_ptr<TNotificationState> State;
  bool Listening = false;

private slots:
  // The user activated one of the service's notifications (an action's key).
  void ActionInvoked(const QDBusMessage& Message);
  // One of the service's notifications went from the desktop.
  void NotificationClosed(const QDBusMessage& Message);
};
