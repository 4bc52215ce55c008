#pragma once
// Check boxes.

#include "controls.h"
#include "vclexport.h"

// The creation values of every check box: the constructor, the fields and the
// property table's defaults take them from here.
struct TCheckBoxDefaults {
  static constexpr int Width = 97;
  static constexpr int Height = 17;
  static constexpr bool Checked = false;
  static constexpr bool TabStop = true;
};

class VCL_API TCheckBox : public TWinControl {
  VCL_CLASS_INFO
public:
  // Created with TCheckBoxDefaults.
  explicit TCheckBox(TComponent* AOwner);

  bool GetChecked() const { return FChecked; }
  // A change of state fires OnClick, whether the user clicked or code set it (not
  // while the check box is being read from a form file).
  void SetChecked(bool Value);

protected:
  void TextChanged() override;
  void FontChanged() override;

private:
  bool FChecked = TCheckBoxDefaults::Checked;
};
