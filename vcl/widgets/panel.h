#pragma once
// Panels: a control that paints its Color, a raised bevel and its Caption centred
// in its Font, and fires OnClick and OnDblClick for the left button.

#include "controls.h"
#include "dialogs.h"
#include "vclexport.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
VCL_API extern const TEnumNames BevelCutNames;

// The creation values of every panel: the constructor, the fields and the property
// table's defaults take them from here.
struct TPanelDefaults {
  static constexpr int Width = 185;
  static constexpr int Height = 41;
  static constexpr TColor Color = clBtnFace;
  static constexpr TBevelCut BevelOuter = bvRaised;
  static constexpr TBevelCut BevelInner = bvNone;
  static constexpr int BevelWidth = 1;  // pixels
  static constexpr int BorderWidth = 0; // pixels
  static constexpr bool ElideCaption = false;
  static constexpr int CaptionMargin = 0; // pixels
  static constexpr TMsgDlgType Icon = mtCustom; // none
  static constexpr int IconLeft = 2;            // pixels
  static constexpr bool ReadableColors = false;
};

class VCL_API TCustomPanel : public TWinControl {
  VCL_CLASS_INFO
public:
  // Created with TPanelDefaults.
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

  // A caption wider than its room is cut off at both edges (false), or drawn cut at its
  // end with "…" (true), the whole caption then being the panel's tooltip in place of
  // its Hint. A caption that fits is drawn the same either way.
  bool GetElideCaption() const { return FElideCaption; }
  void SetElideCaption(bool Value);
  // Pixels at each side of the panel that an elided caption keeps clear of, at both
  // sides alike so that it stays centred (the room of a control on the panel); a value
  // below 0 counts as 0.
  int GetCaptionMargin() const { return FCaptionMargin; }
  void SetCaptionMargin(int Value);
  // The caption as it is drawn now: the whole caption, or its start and "…".
  String ShownCaption() const;

  // The style's standard icon of a message type, drawn IconLeft pixels from the panel's
  // left and centred from top to bottom, IconSize() pixels square, from a picture made
  // for the screen's pixel ratio; mtCustom (the default) draws none. The caption does
  // not move for it: a control keeps it clear through CaptionMargin.
  TMsgDlgType GetIcon() const { return FIcon; }
  void SetIcon(TMsgDlgType Value);
  int GetIconLeft() const { return FIconLeft; }
  void SetIconLeft(int Value);
  // The style's small icon size, in pixels.
  int IconSize() const;

  // While true, the caption and the background are drawn in
  // ReadableTextColors(Font.Color, Color), worked out afresh at every paint under the
  // application's palette of then: a fixed background with a system text colour stays
  // readable when the theme turns dark at run time, the panel being repainted on every
  // change of the application's palette. Color and Font.Color keep the values given;
  // only the drawing differs. False by default: drawn in Color and Font.Color as they
  // are. Not published (no form file stores it).
  bool GetReadableColors() const { return FReadableColors; }
  void SetReadableColors(bool Value);
  // The colours the caption and the background are drawn in now, as RGB values.
  TTextColors PaintedColors() const;
  // Called once the application's palette has changed (the desktop's theme changed at
  // run time), the panel being repainted in it; system colours show differently from
  // then on. Does nothing here.
  virtual void ThemeChanged() {}

protected:
  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

private:
  TBevelCut FBevelOuter = TPanelDefaults::BevelOuter;
  TBevelCut FBevelInner = TPanelDefaults::BevelInner;
  int FBevelWidth = TPanelDefaults::BevelWidth;
  int FBorderWidth = TPanelDefaults::BorderWidth;
  bool FElideCaption = TPanelDefaults::ElideCaption;
  int FCaptionMargin = TPanelDefaults::CaptionMargin;
  TMsgDlgType FIcon = TPanelDefaults::Icon;
  int FIconLeft = TPanelDefaults::IconLeft;
  bool FReadableColors = TPanelDefaults::ReadableColors;
};

class VCL_API TPanel : public TCustomPanel {
  VCL_CLASS_INFO
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
