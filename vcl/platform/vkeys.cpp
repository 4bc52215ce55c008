/*
 * Translates Qt's keys to virtual-key codes and gives those codes readable names. A key is looked
 * up by Qt's key code first, in ranges and then in a switch. Only when that finds nothing does its
 * native scan code count, and only on a platform that numbers keys as XKB does. That numbering is
 * derived from the platform plugin's name and kept for the rest of the process. Modifiers and
 * mouse buttons are translated separately, into a set of shift-state flags.
 */
#include "vkeys_p.h"

#include <QGuiApplication>

#include "windowsystem_p.h"

namespace {

// Letters and digits by their place on the keyboard (XKB key codes, evdev + 8), so
// that a layout with other letters still gives the codes of the same keys.
Word FromXkbKeyCode(quint32 code)
{
  // The character doubles as the result, since the virtual-key codes of digits and letters are
  // their ASCII codes. The digit row and the 26 letter places of a QWERTY keyboard are listed;
  // punctuation places are not.
  static const struct {
    quint32 Code;
    char Key;
  } places[] = {
      {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'},
      {19, '0'}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
      {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'},
      {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
  };
  for (const auto& p : places)
    if (p.Code == code) return static_cast<Word>(p.Key);
  // No entry has the key 0, so the caller can take 0 as "not placed".
  return 0;
}

} // namespace

// The order of the tests matters: the keypad digits come before the plain digits, and the key code
// before the place. Place and Codes are looked at only after the switch has found no case.
Word VirtualKeyOfKey(int Key, bool Keypad, std::uint32_t Place, TNativeKeyCodes Codes)
{
  // Qt gives keypad digits the same key codes as the digit row, so only the flag tells them apart.
  // Keypad 5 becomes 96 + 5 = 101; below this line it would come out as '5' (53).
  if (Keypad && Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<Word>(VK_NUMPAD0 + (Key - Qt::Key_0));
  // A Latin letter goes by what it is, not by where it is: the A of an AZERTY layout, at place 24,
  // gives 'A' although the table above has 'Q' there.
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return static_cast<Word>(Key); // same codes
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<Word>(Key);
  // Both ranges are contiguous, so the offset carries over: F5 is 112 + 4 = 116.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (Key - Qt::Key_F1));
  switch (Key) {
  case Qt::Key_Escape: return VK_ESCAPE;
  // Qt::Key_Enter is the keypad's Enter. Both give one code, so a handler cannot tell them apart
  // by it.
  case Qt::Key_Return:
  case Qt::Key_Enter: return VK_RETURN;
  // Qt reports Shift+Tab as Key_Backtab. It is still the Tab key; the Shift shows in the
  // modifiers.
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return VK_TAB;
  case Qt::Key_Backspace: return VK_BACK;
  case Qt::Key_Space: return VK_SPACE;
  case Qt::Key_PageUp: return VK_PRIOR;
  case Qt::Key_PageDown: return VK_NEXT;
  case Qt::Key_End: return VK_END;
  case Qt::Key_Home: return VK_HOME;
  case Qt::Key_Left: return VK_LEFT;
  case Qt::Key_Up: return VK_UP;
  case Qt::Key_Right: return VK_RIGHT;
  case Qt::Key_Down: return VK_DOWN;
  case Qt::Key_Insert: return VK_INSERT;
  case Qt::Key_Delete: return VK_DELETE;
  case Qt::Key_Help: return VK_HELP;
  case Qt::Key_Print: return VK_SNAPSHOT;
  case Qt::Key_Pause: return VK_PAUSE;
  case Qt::Key_Clear: return VK_CLEAR;
  case Qt::Key_Shift: return VK_SHIFT;
  case Qt::Key_Control: return VK_CONTROL;
  case Qt::Key_Alt:
  case Qt::Key_AltGr: return VK_MENU;
  case Qt::Key_CapsLock: return VK_CAPITAL;
  case Qt::Key_NumLock: return VK_NUMLOCK;
  case Qt::Key_ScrollLock: return VK_SCROLL;
  case Qt::Key_Meta:
  case Qt::Key_Super_L: return VK_LWIN;
  case Qt::Key_Super_R: return VK_RWIN;
  case Qt::Key_Menu: return VK_APPS;
  // These characters exist on the keypad and on the main keys. Off the keypad the asterisk is
  // taken as the shifted 8, and plus as the shifted equal sign, hence VK_OEM_PLUS.
  case Qt::Key_Asterisk: return Keypad ? VK_MULTIPLY : '8';
  case Qt::Key_Plus: return Keypad ? VK_ADD : VK_OEM_PLUS;
  case Qt::Key_Minus: return Keypad ? VK_SUBTRACT : VK_OEM_MINUS;
  case Qt::Key_Slash: return Keypad ? VK_DIVIDE : VK_OEM_2;
  case Qt::Key_Period: return Keypad ? VK_DECIMAL : VK_OEM_PERIOD;
  // Some layouts have a comma as the keypad's decimal key, so it shares VK_DECIMAL with the
  // period.
  case Qt::Key_Comma: return Keypad ? VK_DECIMAL : VK_OEM_COMMA;
  // The shifted digits of the common layout are still the digit keys.
  case Qt::Key_Exclam: return '1';
  case Qt::Key_At: return '2';
  case Qt::Key_NumberSign: return '3';
  case Qt::Key_Dollar: return '4';
  case Qt::Key_Percent: return '5';
  case Qt::Key_AsciiCircum: return '6';
  case Qt::Key_Ampersand: return '7';
  // There is no case for 8 in this group because Key_Asterisk above already returns it.
  case Qt::Key_ParenLeft: return '9';
  case Qt::Key_ParenRight: return '0';
  case Qt::Key_Semicolon:
  case Qt::Key_Colon: return VK_OEM_1;
  case Qt::Key_Equal: return VK_OEM_PLUS;
  case Qt::Key_Less: return VK_OEM_COMMA;
  case Qt::Key_Underscore: return VK_OEM_MINUS;
  case Qt::Key_Greater: return VK_OEM_PERIOD;
  case Qt::Key_Question: return VK_OEM_2;
  case Qt::Key_QuoteLeft:
  case Qt::Key_AsciiTilde: return VK_OEM_3;
  case Qt::Key_BracketLeft:
  case Qt::Key_BraceLeft: return VK_OEM_4;
  case Qt::Key_Backslash:
  case Qt::Key_Bar: return VK_OEM_5;
  case Qt::Key_BracketRight:
  case Qt::Key_BraceRight: return VK_OEM_6;
  case Qt::Key_Apostrophe:
  case Qt::Key_QuoteDbl: return VK_OEM_7;
  case Qt::Key_Back: return VK_BROWSER_BACK;
  case Qt::Key_Forward: return VK_BROWSER_FORWARD;
  case Qt::Key_Refresh: return VK_BROWSER_REFRESH;
  case Qt::Key_Stop: return VK_BROWSER_STOP;
  case Qt::Key_Search: return VK_BROWSER_SEARCH;
  case Qt::Key_Favorites: return VK_BROWSER_FAVORITES;
  case Qt::Key_HomePage: return VK_BROWSER_HOME;
  case Qt::Key_VolumeMute: return VK_VOLUME_MUTE;
  case Qt::Key_VolumeDown: return VK_VOLUME_DOWN;
  case Qt::Key_VolumeUp: return VK_VOLUME_UP;
  case Qt::Key_MediaNext: return VK_MEDIA_NEXT_TRACK;
  case Qt::Key_MediaPrevious: return VK_MEDIA_PREV_TRACK;
  case Qt::Key_MediaStop: return VK_MEDIA_STOP;
  // Play, pause and the toggle all become the one toggling code.
  case Qt::Key_MediaPlay:
  case Qt::Key_MediaPause:
  case Qt::Key_MediaTogglePlayPause: return VK_MEDIA_PLAY_PAUSE;
  case Qt::Key_LaunchMail: return VK_LAUNCH_MAIL;
  case Qt::Key_LaunchMedia: return VK_LAUNCH_MEDIA_SELECT;
  case Qt::Key_Launch0: return VK_LAUNCH_APP1;
  case Qt::Key_Launch1:
  case Qt::Key_Calculator: return VK_LAUNCH_APP2;
  case Qt::Key_Sleep: return VK_SLEEP;
  default: break;
  }
  // A letter or digit of another layout: the key's place decides.
  if (Codes == TNativeKeyCodes::Xkb)
    if (const Word placed = FromXkbKeyCode(Place)) return placed;
  // A Cyrillic letter at place 24 has become 'Q' by now under Xkb. With None it ends here, as does
  // a key at a place the table does not list.
  return VK_UNMAPPED;
}

// The match on "xcb" is exact, while names that start with "wayland" count, such as "wayland-egl".
// For any other name the scan code is ignored.
TNativeKeyCodes NativeKeyCodesOf(const String& PlatformName)
{
  // Both number the keys as XKB does (evdev codes + 8), whatever the layout.
  if (PlatformName == "xcb" || IsWaylandPlatform(QString::fromStdString(PlatformName))) return TNativeKeyCodes::Xkb;
  return TNativeKeyCodes::None;
}

TNativeKeyCodes PlatformKeyCodes()
{
  // Read once, on the first call. That call must come after the QGuiApplication is made: before
  // that the name is empty, and None would be kept for good.
  static const TNativeKeyCodes codes = NativeKeyCodesOf(QGuiApplication::platformName().toStdString());
  return codes;
}

// Modifiers and buttons without a flag here, such as Meta or the extra mouse buttons, are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
  TShiftState s = 0;
  if (Modifiers & Qt::ShiftModifier) s |= ssShift;
  if (Modifiers & Qt::AltModifier) s |= ssAlt;
  if (Modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (Buttons & Qt::LeftButton) s |= ssLeft;
  if (Buttons & Qt::RightButton) s |= ssRight;
  if (Buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

String VirtualKeyName(Word Key)
{
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, static_cast<char>(Key));
  // Counts from 1: code 116 gives 116 - 112 + 1, "F5". The keypad digits below count from 0, so
  // 101 is "Num 5".
  if (Key >= VK_F1 && Key <= VK_F1 + 23) return "F" + IntToStr(Key - VK_F1 + 1);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return "Num " + IntToStr(Key - VK_NUMPAD0);
  switch (Key) {
  case VK_ESCAPE: return "Escape";
  case VK_RETURN: return "Enter";
  case VK_TAB: return "Tab";
  case VK_BACK: return "Backspace";
  case VK_SPACE: return "Space";
  case VK_PRIOR: return "Page Up";
  case VK_NEXT: return "Page Down";
  case VK_END: return "End";
  case VK_HOME: return "Home";
  case VK_LEFT: return "Left";
  case VK_UP: return "Up";
  case VK_RIGHT: return "Right";
  case VK_DOWN: return "Down";
  case VK_INSERT: return "Insert";
  case VK_DELETE: return "Delete";
  case VK_SHIFT: return "Shift";
  case VK_CONTROL: return "Ctrl";
  case VK_MENU: return "Alt";
  case VK_PAUSE: return "Pause";
  case VK_VOLUME_MUTE: return "Mute";
  case VK_VOLUME_DOWN: return "Volume Down";
  case VK_VOLUME_UP: return "Volume Up";
  case VK_MEDIA_NEXT_TRACK: return "Next Track";
  case VK_MEDIA_PREV_TRACK: return "Previous Track";
  case VK_MEDIA_STOP: return "Stop";
  case VK_MEDIA_PLAY_PAUSE: return "Play/Pause";
  case VK_SNAPSHOT: return "Print";
  case VK_HELP: return "Help";
  case VK_LWIN: return "Left Super";
  case VK_RWIN: return "Right Super";
  case VK_APPS: return "Menu";
  case VK_MULTIPLY: return "Num *";
  case VK_ADD: return "Num +";
  case VK_SUBTRACT: return "Num -";
  case VK_DECIMAL: return "Num .";
  case VK_DIVIDE: return "Num /";
  case VK_NUMLOCK: return "Num Lock";
  case VK_SCROLL: return "Scroll Lock";
  // Punctuation keys by the names the keyboard gives them (its key symbols), which a
  // reader says as words where it may say the character itself as nothing.
  case VK_OEM_1: return "semicolon";
  case VK_OEM_PLUS: return "equal";
  case VK_OEM_COMMA: return "comma";
  case VK_OEM_MINUS: return "minus";
  case VK_OEM_PERIOD: return "period";
  case VK_OEM_2: return "slash";
  case VK_OEM_3: return "grave";
  case VK_OEM_4: return "bracketleft";
  case VK_OEM_5: return "backslash";
  case VK_OEM_6: return "bracketright";
  case VK_OEM_7: return "apostrophe";
  // Also reached by codes that VirtualKeyOfKey returns but that have no name above: VK_CAPITAL
  // gives "key 20" and VK_UNMAPPED "key 255".
  default: return "key " + IntToStr(Key);
  }
}
