#pragma once
// Single-line edits.

#include "controls.h"
#include "vclexport.h"

// The creation values of every edit: the constructor, the fields and the property
// table's defaults take them from here.
struct TEditDefaults {
  static constexpr int Width = 121;
  static constexpr int Height = 21;
  static constexpr TColor Color = clWindow;
  static constexpr bool TabStop = true;
  static constexpr bool ReadOnly = false;
};

class VCL_API TCustomEdit : public TWinControl {
  VCL_CLASS_INFO
public:
  // Created with TEditDefaults.
  explicit TCustomEdit(TComponent* AOwner);

  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  // Fired after the text changed, by the user or in code.
  TNotifyEvent OnChange;

protected:
  void TextChanged() override;
  void ColorChanged() override;

private:
  bool FReadOnly = TEditDefaults::ReadOnly;
};

class VCL_API TEdit : public TCustomEdit {
  VCL_CLASS_INFO
public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
