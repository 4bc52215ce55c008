#pragma once
// The component tree of a design host: the design form and its components as they
// nest (each control under the control it sits on, the components that do not show
// under the form), each as "Name: TClass", and the objects kept without a component
// (placeholders) greyed under theirs. A form read as another class (TForm1) shows with
// the class it was stored with. Choosing an entry selects its component.

#include <memory>
#include <vector>

#include "controls.h"
#include "designexport.h"
#include "designsurface.h"

class TComponentTreePrivate;

class VCL_DESIGN_API TComponentTree : public TWinControl {
  VCL_CLASS_INFO
public:
  // 200 x 240, empty.
  explicit TComponentTree(TComponent* AOwner);
  ~TComponentTree() override;

  // The form whose components show, with the placeholders shown on it; the tree lets
  // go of the form when it is freed. Call again after components came or went.
  void SetRoot(TComponent* Root, const std::vector<TDesignPlaceholder>& Placeholders = {});
  TComponent* GetRoot() const { return FRoot.Get(); }

  // The component shown as chosen; nullptr for none.
  TComponent* GetSelection() const;
  void SetSelection(TComponent* Value);

  // The entries top to bottom, each indented by two spaces per level of nesting:
  // "Form1: TForm", "  Herald1: THerald", ...
  std::vector<String> Entries() const;
  // Chooses the entry of Component as a click on it does (OnSelect fires); false when
  // it has none.
  bool Choose(TComponent* Component);

  // Fired when the user chose an entry: GetSelection is its component.
  TNotifyEvent OnSelect;

private:
  friend class TComponentTreePrivate;
  std::unique_ptr<TComponentTreePrivate> p;
  TWeakRef<TComponent> FRoot;
};
