#pragma once
// Virtual-key codes as key-down handlers receive them, whatever the keyboard layout.

#include "sysutils.h"
#include "vclexport.h"

constexpr Word VK_BACK = 8;
constexpr Word VK_TAB = 9;
constexpr Word VK_CLEAR = 12;
constexpr Word VK_RETURN = 13;
constexpr Word VK_SHIFT = 16;
constexpr Word VK_CONTROL = 17;
constexpr Word VK_MENU = 18; // Alt
constexpr Word VK_PAUSE = 19;
constexpr Word VK_CAPITAL = 20;
constexpr Word VK_ESCAPE = 27;
constexpr Word VK_SPACE = 32;
constexpr Word VK_PRIOR = 33; // Page Up
constexpr Word VK_NEXT = 34;  // Page Down
constexpr Word VK_END = 35;
constexpr Word VK_HOME = 36;
constexpr Word VK_LEFT = 37;
constexpr Word VK_UP = 38;
constexpr Word VK_RIGHT = 39;
constexpr Word VK_DOWN = 40;
constexpr Word VK_SNAPSHOT = 44;
constexpr Word VK_INSERT = 45;
constexpr Word VK_DELETE = 46;
constexpr Word VK_HELP = 47;
// '0'..'9' are 48..57 and 'A'..'Z' 65..90.
constexpr Word VK_LWIN = 91;
constexpr Word VK_RWIN = 92;
constexpr Word VK_APPS = 93;
constexpr Word VK_NUMPAD0 = 96; // ..VK_NUMPAD9 = 105
constexpr Word VK_MULTIPLY = 106;
constexpr Word VK_ADD = 107;
constexpr Word VK_SUBTRACT = 109;
constexpr Word VK_DECIMAL = 110;
constexpr Word VK_DIVIDE = 111;
constexpr Word VK_F1 = 112; // ..VK_F24 = 135
constexpr Word VK_NUMLOCK = 144;
constexpr Word VK_SCROLL = 145;
constexpr Word VK_SLEEP = 95;
constexpr Word VK_BROWSER_BACK = 166;
constexpr Word VK_BROWSER_FORWARD = 167;
constexpr Word VK_BROWSER_REFRESH = 168;
constexpr Word VK_BROWSER_STOP = 169;
constexpr Word VK_BROWSER_SEARCH = 170;
constexpr Word VK_BROWSER_FAVORITES = 171;
constexpr Word VK_BROWSER_HOME = 172;
constexpr Word VK_VOLUME_MUTE = 173;
constexpr Word VK_VOLUME_DOWN = 174;
constexpr Word VK_VOLUME_UP = 175;
constexpr Word VK_MEDIA_NEXT_TRACK = 176;
constexpr Word VK_MEDIA_PREV_TRACK = 177;
constexpr Word VK_MEDIA_STOP = 178;
constexpr Word VK_MEDIA_PLAY_PAUSE = 179;
constexpr Word VK_LAUNCH_MAIL = 180;
constexpr Word VK_LAUNCH_MEDIA_SELECT = 181;
constexpr Word VK_LAUNCH_APP1 = 182;
constexpr Word VK_LAUNCH_APP2 = 183;
// Punctuation keys, by their place on the common layout.
constexpr Word VK_OEM_1 = 186;      // ; :
constexpr Word VK_OEM_PLUS = 187;   // = +
constexpr Word VK_OEM_COMMA = 188;  // , <
constexpr Word VK_OEM_MINUS = 189;  // - _
constexpr Word VK_OEM_PERIOD = 190; // . >
constexpr Word VK_OEM_2 = 191;      // / ?
constexpr Word VK_OEM_3 = 192;      // ` ~
constexpr Word VK_OEM_4 = 219;      // [ {
constexpr Word VK_OEM_5 = 220;      // \ |
constexpr Word VK_OEM_6 = 221;      // ] }
constexpr Word VK_OEM_7 = 222;      // ' "
// Every other key: one this table has no code for, a letter of another layout that
// cannot be placed on the keyboard. Key-down handlers hear it like any other key.
constexpr Word VK_UNMAPPED = 255;

// A readable name of a key: "Escape", "Enter", "F5", "A", "semicolon", or "key 233"
// for a code no key has.
VCL_API String VirtualKeyName(Word Key);
