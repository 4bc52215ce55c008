#pragma once
// Labels: text on the parent's surface that takes no focus.

#include "controls.h"
#include "vclexport.h"

// The creation values of every label: the constructor, the fields and the property
// table's defaults take them from here.
struct TLabelDefaults {
  static constexpr int Width = 65;
  static constexpr int Height = 17;
  static constexpr bool AutoSize = true;
  static constexpr bool ParentColor = true; // shows the parent's colour
  // Not a creation value: the colour of its own (ParentColor off) that a label does
  // not write to a form file. Every other one is written, clBtnFace too, which a
  // label has before it takes its parent's.
  static constexpr TColor UnstoredColor = clWindow;
};

class VCL_API TLabel : public TGraphicControl {
  VCL_CLASS_INFO
public:
  // Created with TLabelDefaults; the text sits at the top left.
  explicit TLabel(TComponent* AOwner);

  // While on, a change of caption or font fits the label's size to its text, every
  // line of it (a caption with line breaks is as high as its lines). A label read from
  // a form file keeps the size stored there until its caption or font changes
  // afterwards.
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // The control the label names: screen readers read that control by the label's
  // caption. None (nullptr) by default; a control freed meanwhile counts as none.
  TWinControl* GetFocusControl() const { return FFocusControl.Get(); }
  void SetFocusControl(TWinControl* Value);

protected:
  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

private:
  void AdjustBounds();
  void ApplyPalette();
  bool FAutoSize = TLabelDefaults::AutoSize;
  TWeakRef<TWinControl> FFocusControl;
};
