#pragma once
// Key events of Qt handed to a window's shortcuts by another window (the design form
// hands on the keys it does not take itself). Private to the design library.

#include <Qt>

#include "shortcuts.h"

// Runs the shortcut of Qt's Key with Modifiers; false when there is none.
bool DispatchQtKey(TShortcuts& Shortcuts, int Key, Qt::KeyboardModifiers Modifiers);
