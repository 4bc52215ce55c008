#pragma once
// Translation of Qt key events to virtual-key codes. Private to vcl/.

#include <QKeyEvent>

#include "controls.h"
#include "vkeys.h"

// How a platform's key events number the keys (QKeyEvent::nativeScanCode): by their
// place, as XKB does on X11 and Wayland, or not at all.
enum class TNativeKeyCodes { None, Xkb };
TNativeKeyCodes NativeKeyCodesOf(const QString& PlatformName);

// Never 0: a key without a code of its own is VK_UNMAPPED. A letter of a layout
// without Latin letters gets the code of the Latin letter at its place, where the
// platform numbers places.
Word VirtualKeyOf(const QKeyEvent& Event, TNativeKeyCodes Codes);
// The same with the numbering of the platform the application runs on.
Word VirtualKeyOf(const QKeyEvent& Event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
