#pragma once
// Check boxes.

#include "controls.h"
#include "vclexport.h"

class VCL_API TCheckBox : public TWinControl {
  VCL_CLASS_INFO
public:
  // 97 x 17, unchecked, a tab stop.
  explicit TCheckBox(TComponent* AOwner);

  bool GetChecked() const { return FChecked; }
  // A change of state fires OnClick, whether the user clicked or code set it (not
  // while the check box is being read from a form file).
  void SetChecked(bool Value);

protected:
  void TextChanged() override;
  void FontChanged() override;

private:
  bool FChecked = false;
};
