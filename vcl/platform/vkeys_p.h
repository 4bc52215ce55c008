#pragma once
// Translation between Qt's keys and virtual-key codes. For the layer, the design library
// and the Qt library (qt/); the public headers leave it out.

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
// Qt's key for a virtual-key code that can make a shortcut, or 0.
inline int QtKeyOf(Word Key)
{
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return Key; // the same codes
  if (Key >= VK_F1 && Key <= VK_F1 + 23) return Qt::Key_F1 + (Key - VK_F1);
  switch (Key) {
  case VK_ESCAPE: return Qt::Key_Escape;
  case VK_RETURN: return Qt::Key_Return;
  case VK_TAB: return Qt::Key_Tab;
  case VK_BACK: return Qt::Key_Backspace;
  case VK_SPACE: return Qt::Key_Space;
  case VK_PRIOR: return Qt::Key_PageUp;
  case VK_NEXT: return Qt::Key_PageDown;
  case VK_END: return Qt::Key_End;
  case VK_HOME: return Qt::Key_Home;
  case VK_LEFT: return Qt::Key_Left;
  case VK_UP: return Qt::Key_Up;
  case VK_RIGHT: return Qt::Key_Right;
  case VK_DOWN: return Qt::Key_Down;
  case VK_INSERT: return Qt::Key_Insert;
  case VK_DELETE: return Qt::Key_Delete;
  case VK_PAUSE: return Qt::Key_Pause;
  default: return 0;
  }
}
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
