#pragma once
// Labels: text on the parent's surface that takes no focus.

#include "controls.h"
#include "vclexport.h"

class VCL_API TLabel : public TGraphicControl {
  VCL_CLASS_INFO
public:
  // 65 x 17, the parent's colour, AutoSize on, text at the top left.
  explicit TLabel(TComponent* AOwner);

  // While on, a change of caption or font fits the label's size to its text. A label
  // read from a form file keeps the size stored there until its caption or font
  // changes afterwards.
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

protected:
  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

private:
  void AdjustBounds();
  void ApplyPalette();
  bool FAutoSize = true;
};
