#pragma once
// Keyboard shortcuts: a key with modifiers, as one 16-bit value, and a shortcut that
// works wherever the keyboard focus is in a window.
//
//   auto* k = new TWindowShortCut(Form1);
//   k->SetControl(Panel1);
//   k->SetShortCut(ShortCut('H', ssCtrl | ssShift));
//   k->OnExecute = [](TObject*) { ... };

#include <memory>

#include "classes.h"
#include "controls.h"
#include "vclexport.h"

// A virtual-key code (vkeys.h) in the low byte, and the modifiers.
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// Key with the Shift, Ctrl and Alt of Shift (the other flags do not count).
constexpr TShortCut ShortCut(Word Key, TShiftState Shift)
{
  return static_cast<TShortCut>((Key & 0xFF) | ((Shift & ssShift) ? scShift : 0) | ((Shift & ssCtrl) ? scCtrl : 0) |
                                ((Shift & ssAlt) ? scAlt : 0));
}

// "Ctrl+Shift+H", "F5", "Alt+Enter" (key names of VirtualKeyName).
VCL_API String ShortCutToText(TShortCut Value);

class TWindowShortCutPrivate;

// A shortcut of the window that shows Control: its key fires OnExecute wherever the
// focus is in that window, while Control shows and is enabled and the shortcut is
// Enabled. OnExecute runs from the message loop just after the key, so its handler
// may free what it likes, this shortcut included. The key reaches no control then.
class VCL_API TWindowShortCut : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TWindowShortCut(TComponent* AOwner);
  ~TWindowShortCut() override;

  TControl* GetControl() const { return FControl.Get(); }
  void SetControl(TControl* Value);
  // scNone (the default) binds no key. Raises EPropertyError for a key that cannot
  // be a shortcut (a modifier key alone, or one without a code of its own).
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  // Default true; while false the key goes on to the focused control as any other.
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  TNotifyEvent OnExecute;

private:
  void Apply();
  std::unique_ptr<TWindowShortCutPrivate> d;
  TWeakRef<TControl> FControl;
  TShortCut FShortCut = scNone;
  bool FEnabled = true;
};
