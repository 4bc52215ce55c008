#pragma once
// Speed buttons: a flat-faced button with a glyph that does not take the focus.

#include <memory>

#include "bitmap.h"
#include "controls.h"
#include "vclexport.h"

// The creation values of every speed button: the constructor, the fields and the
// property table's defaults take them from here. A speed button is also created
// without a glyph.
struct TSpeedButtonDefaults {
  static constexpr int Width = 25;
  static constexpr int Height = 25;
  static constexpr int NumGlyphs = 1;
};

class VCL_API TSpeedButton : public TGraphicControl {
  VCL_CLASS_INFO
public:
  // Created with TSpeedButtonDefaults.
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
  int FNumGlyphs = TSpeedButtonDefaults::NumGlyphs;
  bool FPressed = false;
};
