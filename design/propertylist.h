#pragma once
// The property list of a design host: the published properties of one component as
// an editable two-column list, and the text form of property values it edits in.
//
// Text forms, by kind: integers in decimal (or $hex); True / False; strings as they
// are; enumerations and colours by name (clRed) or, for colours, as a number; sets as
// [a, b]; string lists in form-file quotes, 'first' 'second'. Events and binary data
// are shown, not edited. A nested object's properties are rows of their own, named
// by their path ("Font.Color").

#include <memory>
#include <vector>

#include "controls.h"
#include "designexport.h"
#include "typinfo.h"

// The text the list shows for property Path ("Caption", "Font.Color") of Instance.
// Raises EPropertyError for a path the class does not publish.
VCL_DESIGN_API String GetPropertyText(TPersistent& Instance, const String& Path);
// Sets property Path of Instance from Text. Raises EPropertyError (or the setter's
// own error) for a path the class does not publish, a property that cannot be edited
// as text, or a Text the property cannot take; the property is then left unchanged.
VCL_DESIGN_API void SetPropertyText(TPersistent& Instance, const String& Path, const String& Text);
// Whether the property list lets the user edit Prop.
VCL_DESIGN_API bool IsEditableProperty(const TPropInfo& Prop);

class TPropertyListPrivate;

class VCL_DESIGN_API TPropertyList : public TWinControl {
  VCL_CLASS_INFO
public:
  // 240 x 320, empty.
  explicit TPropertyList(TComponent* AOwner);
  ~TPropertyList() override;

  // The component whose properties show; the list lets go of it when it is freed.
  // A first row "Name" edits the component's name.
  TComponent* GetInstance() const { return FInstance.Get(); }
  void SetInstance(TComponent* Value);
  // Reads every value again (after a change made elsewhere).
  void Refresh();

  // Paths of the rows, top to bottom ("Name", "Align", "Font", "Font.Charset", ...).
  std::vector<String> Rows() const;
  // The text a row shows; empty for a path without a row.
  String RowText(const String& Path) const;
  // Edits a row as the user does: sets the value, or on an error shows its message
  // through Application's message box and shows the value as it stands. Returns
  // whether the value was taken.
  bool EditRow(const String& Path, const String& Text);

  // Fired after the user changed a value.
  TNotifyEvent OnModified;

private:
  void Rebuild();
  std::unique_ptr<TPropertyListPrivate> p;
  TWeakRef<TComponent> FInstance;
};
