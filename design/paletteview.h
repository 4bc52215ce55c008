#pragma once
// The component palette as a control: a tab for each palette page and, below the
// tabs, the active page's entries as buttons showing their palette bitmaps (with the
// class name as tooltip), led by a pointer button that chooses no class. It follows
// every change of TComponentPalette.

#include <memory>
#include <vector>

#include "controls.h"
#include "designexport.h"
#include "palette.h"

class TPaletteViewPrivate;

class VCL_DESIGN_API TPaletteView : public TWinControl {
  VCL_CLASS_INFO
public:
  // 400 x 72, showing the first page.
  explicit TPaletteView(TComponent* AOwner);
  ~TPaletteView() override;

  // Empty when the palette has no page.
  String GetActivePage() const { return FActivePage; }
  void SetActivePage(const String& Value);
  // The chosen class, or nullptr for the pointer. Choosing a class shows its page. A
  // class that leaves the palette stops being chosen.
  const TClassInfo* GetSelected() const { return FSelected; }
  void SetSelected(const TClassInfo* Value);
  // The classes whose buttons show now, in order.
  std::vector<const TClassInfo*> ShownClasses() const;

  // Fired when the user chose a class or the pointer.
  TNotifyEvent OnSelect;

private:
  void Rebuild();
  std::unique_ptr<TPaletteViewPrivate> p;
  String FActivePage;
  const TClassInfo* FSelected = nullptr;
  int FSubscription = 0;
};
