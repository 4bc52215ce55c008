#pragma once
// Push buttons.

#include "controls.h"
#include "vclexport.h"

// The creation values of every push button: the constructor and the property table's
// defaults take them from here.
struct TButtonDefaults {
  static constexpr int Width = 75;
  static constexpr int Height = 25;
  static constexpr bool TabStop = true;
};

class VCL_API TButton : public TWinControl {
  VCL_CLASS_INFO
public:
  // Created with TButtonDefaults. A click, by mouse or by the space key while it has
  // the focus, fires OnClick.
  explicit TButton(TComponent* AOwner);

  // Drawn without its raised frame until the pointer is over it, as in a toolbar or a
  // message strip. False by default; not published.
  bool GetFlat() const;
  void SetFlat(bool Value);
  // The width its caption needs in its font and the style's margins.
  int CaptionWidth() const;

protected:
  void TextChanged() override;
  void FontChanged() override;
};
