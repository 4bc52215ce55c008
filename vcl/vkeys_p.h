#pragma once
// Translation of Qt key events to virtual-key codes. Private to vcl/.

#include <QKeyEvent>

#include <cstdint>

#include "controls.h"
#include "vclexport.h"
#include "vkeys.h"

// How a platform's key events number the keys (QKeyEvent::nativeScanCode): by their
// place, as XKB does on X11 and Wayland, or not at all. PlatformName is the platform
// plugin's (QGuiApplication::platformName).
enum class TNativeKeyCodes { None, Xkb };
VCL_AUTOTEST_EXPORT TNativeKeyCodes NativeKeyCodesOf(const String& PlatformName);

// Never 0: a key without a code of its own is VK_UNMAPPED. A letter of a layout
// without Latin letters gets the code of the Latin letter at its place, where the
// platform numbers places.
// Key is Qt's key code, Place the native scan code: the parts of a key event, so that
// the library exports no function of Qt's types for the tests of the translation.
VCL_AUTOTEST_EXPORT Word VirtualKeyOfKey(int Key, bool Keypad, std::uint32_t Place, TNativeKeyCodes Codes);
inline Word VirtualKeyOf(const QKeyEvent& Event, TNativeKeyCodes Codes)
{
  return VirtualKeyOfKey(Event.key(), (Event.modifiers() & Qt::KeypadModifier) != 0, Event.nativeScanCode(), Codes);
}
// How the platform the application runs on numbers the keys.
VCL_AUTOTEST_EXPORT TNativeKeyCodes PlatformKeyCodes();
// VirtualKeyOf with the numbering of the platform the application runs on.
inline Word VirtualKeyOf(const QKeyEvent& Event) { return VirtualKeyOf(Event, PlatformKeyCodes()); }
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
