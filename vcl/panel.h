#pragma once
// Panels: a control that paints its Color, a raised bevel and its Caption centred
// in its Font.

#include "controls.h"
#include "vclexport.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
VCL_API extern const TEnumNames BevelCutNames;

class VCL_API TCustomPanel : public TWinControl {
  VCL_CLASS_INFO
public:
  // 185 x 41, clBtnFace, raised bevel.
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);

protected:
  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

private:
  TBevelCut FBevelOuter = bvRaised;
};

class VCL_API TPanel : public TCustomPanel {
  VCL_CLASS_INFO
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
