#pragma once
// Speed buttons: a flat-faced button with a glyph that does not take the focus.

#include <memory>

#include "bitmap.h"
#include "controls.h"
#include "vclexport.h"

class VCL_API TSpeedButton : public TGraphicControl {
  VCL_CLASS_INFO
public:
  // 25 x 25, no glyph, one image.
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // Up to four images side by side, each Width / NumGlyphs wide: up, disabled,
  // pressed, down. The colour of the glyph's bottom-left pixel is transparent.
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  // Copies Value.
  void SetGlyph(const TBitmap* Value);
  int GetNumGlyphs() const { return FNumGlyphs; }
  // 1..4; other values raise EPropertyError.
  void SetNumGlyphs(int Value);

  // Internals: whether the mouse holds the button down.
  bool IsPressed() const { return FPressed; }
  void SetPressed(bool Value);

protected:
  void TextChanged() override;

private:
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  bool FPressed = false;
};
