#pragma once
// Panels: a control that paints its Color, a raised bevel and its Caption centred
// in its Font, and fires OnClick and OnDblClick for the left button.

#include "controls.h"
#include "vclexport.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
VCL_API extern const TEnumNames BevelCutNames;

class VCL_API TCustomPanel : public TWinControl {
  VCL_CLASS_INFO
public:
  // 185 x 41, clBtnFace, raised outer bevel, no inner bevel, bevels 1 pixel wide, no
  // border.
  explicit TCustomPanel(TComponent* AOwner);

  // Painted from the edge inwards: the outer bevel, the border in the panel's colour,
  // then the inner bevel; the caption is centred in what is left.
  TBevelCut GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  // Width of each bevel in pixels, at least 1; raises EPropertyError below.
  int GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  // Width of the border between the bevels, at least 0; raises EPropertyError below.
  int GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

  // A caption wider than its room is cut off at both edges (false, the default), or
  // drawn cut at its end with "…" (true), the whole caption then being the panel's
  // tooltip in place of its Hint. A caption that fits is drawn the same either way.
  bool GetElideCaption() const { return FElideCaption; }
  void SetElideCaption(bool Value);
  // Pixels at each side of the panel that an elided caption keeps clear of, at both
  // sides alike so that it stays centred (the room of a control on the panel); 0 by
  // default; a value below 0 counts as 0.
  int GetCaptionMargin() const { return FCaptionMargin; }
  void SetCaptionMargin(int Value);
  // The caption as it is drawn now: the whole caption, or its start and "…".
  String ShownCaption() const;

protected:
  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

private:
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  bool FElideCaption = false;
  int FCaptionMargin = 0;
};

class VCL_API TPanel : public TCustomPanel {
  VCL_CLASS_INFO
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
