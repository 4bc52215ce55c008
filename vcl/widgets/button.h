#pragma once
// Push buttons.

#include "controls.h"
#include "vclexport.h"

class VCL_API TButton : public TWinControl {
  VCL_CLASS_INFO
public:
  // 75 x 25, a tab stop. A click, by mouse or by the space key while it has the
  // focus, fires OnClick.
  explicit TButton(TComponent* AOwner);

protected:
  void TextChanged() override;
  void FontChanged() override;
};
