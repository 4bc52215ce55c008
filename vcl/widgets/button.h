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

protected:
  void TextChanged() override;
  void FontChanged() override;
};
