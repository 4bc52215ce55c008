#pragma once
// Translation of Qt key events to virtual-key codes. Private to vcl/.

#include <QKeyEvent>

#include "controls.h"
#include "vkeys.h"

// 0 when the key has no virtual-key code.
Word VirtualKeyOf(const QKeyEvent& Event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
