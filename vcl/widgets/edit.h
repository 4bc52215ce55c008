#pragma once
// Single-line edits.

#include "controls.h"
#include "vclexport.h"

class VCL_API TCustomEdit : public TWinControl {
  VCL_CLASS_INFO
public:
  // 121 x 21, clWindow, a tab stop.
  explicit TCustomEdit(TComponent* AOwner);

  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  // Fired after the text changed, by the user or in code.
  TNotifyEvent OnChange;

protected:
  void TextChanged() override;
  void ColorChanged() override;

private:
  bool FReadOnly = false;
};

class VCL_API TEdit : public TCustomEdit {
  VCL_CLASS_INFO
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
