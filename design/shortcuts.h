#pragma once
// Keyboard shortcuts of a window: a key with its shift state runs a handler wherever
// the focus is in the window, unless the focused control takes that key itself (an
// edit keeps Ctrl+Z for its own undo while it has the focus).

#include <functional>
#include <memory>

#include "classes.h"
#include "controls.h"
#include "designexport.h"

class TForm;
class TShortcutsPrivate;

class VCL_DESIGN_API TShortcuts : public TComponent {
  VCL_CLASS_INFO
public:
  // The shortcuts of Window; they go with the component (Window owns it).
  explicit TShortcuts(TForm* Window);
  ~TShortcuts() override;

  // Key is a virtual-key code: a letter ('Z'), a digit, a function key or one of the
  // keys vkeys.h names; Shift holds ssCtrl, ssShift and ssAlt as needed. A key given
  // again replaces the earlier handler.
  void Add(Word Key, TShiftState Shift, std::function<void()> Handler);
  // Runs the handler of Key with Shift, as a press in the window would; false when no
  // shortcut has that key (another window hands its keys on through this).
  bool Dispatch(Word Key, TShiftState Shift);

private:
  std::unique_ptr<TShortcutsPrivate> p;
};
