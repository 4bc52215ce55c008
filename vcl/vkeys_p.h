#pragma once
// Translation of Qt key events to virtual-key codes. Private to vcl/.

#include <QKeyEvent>

#include "controls.h"
#include "vkeys.h"

// Never 0: a key without a code of its own is VK_UNMAPPED.
Word VirtualKeyOf(const QKeyEvent& Event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
