#pragma once
// Reaching a user who is in another window: the window asks the desktop for the user's
// attention, and a notification goes to the desktop's notification service.
//
//   if (!WindowActive(Panel1)) {
//     RequestAttention(Panel1);
//     Notification->Show("Error: Disk full", mtError);
//   }

#include <memory>

#include "classes.h"
#include "dialogs.h"
#include "vclexport.h"

class TControl;
class TDesktopNotificationPrivate;

// Whether Control's window is the active window and not minimised: the one the user
// works in. False for a control that shows in no window.
VCL_API bool WindowActive(const TControl* Control);

// Asks the desktop to draw the user to Control's window while it is not the active one,
// the way the window system does it (on X11 the window demands attention, which the
// window manager shows in its task bar), until the user activates the window. Nothing
// when the window is active.
VCL_API void RequestAttention(const TControl* Control);

// The freedesktop icon name of a message type's notification: "dialog-error",
// "dialog-warning", "dialog-information", "dialog-question"; empty for mtCustom.
VCL_API const char* NotificationIconName(TMsgDlgType Type);

// One notification on the desktop for a control's window, through the freedesktop
// notification service (org.freedesktop.Notifications on the session bus), with the
// application's name (Application->GetTitle()). Its default action, activating it,
// raises and activates the control's window.
//
// Every call returns at once: the service is asked without waiting for its answer, and
// only once the bus says it runs. Where no session bus or no service runs, nothing
// happens and nothing is printed. Destroying it closes what it shows, and so does the end
// of the application's event loop (Run returning), waiting at most half a second then.
class VCL_API TDesktopNotification {
public:
  // Control outlives it (its owner, typically).
  explicit TDesktopNotification(TControl* Control);
  ~TDesktopNotification();
  TDesktopNotification(const TDesktopNotification&) = delete;
  TDesktopNotification& operator=(const TDesktopNotification&) = delete;

  // Shows Text, as the notification's summary, with Type's icon, in place of what it
  // showed before.
  void Show(const String& Text, TMsgDlgType Type);
  // Takes it off the desktop; nothing when none shows.
  void Close();

private:
  std::unique_ptr<TDesktopNotificationPrivate> d;
};
