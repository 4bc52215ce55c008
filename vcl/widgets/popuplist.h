#pragma once
// A list in a small popup window over a control: its rows each in their own colours,
// the first current, a row too long for it cut with "…" and whole as its tooltip;
// closed by Escape or a click outside it, which then acts where it was made. Screen
// readers read it as a list whose name is AccessibleName, each row by its text and
// description; they reach it through the control it lies over when that control has
// an accessible role of its own.
//
//   List->Add("10:42:07  Disk almost full", clYellow, clWindowText);
//   List->Popup(Panel1);

#include <memory>

#include "classes.h"
#include "controls.h"
#include "graphics.h"
#include "vclexport.h"

class TPopupListPrivate;

class VCL_API TPopupList : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TPopupList(TComponent* AOwner);
  ~TPopupList() override;

  // The rows, top first. A change shows at once, also while the list is up.
  void Clear();
  void Add(const String& Text, TColor BackColor, TColor FontColor, const String& Description = String());
  int Count() const;
  // Raises EListError for an index outside the rows.
  String Items(int Index) const;

  // Empty by default.
  String GetAccessibleName() const;
  void SetAccessibleName(const String& Value);
  // How many rows show at most; more scroll. Default 8, at least 1 (EPropertyError).
  int GetDropDownCount() const;
  void SetDropDownCount(int Value);

  // Shows the list just above Control (below it where the screen has no room above),
  // as wide as Control and in its font, and gives it the keyboard, its first row
  // current. Nothing happens while Control does not show.
  void Popup(TControl* Control);
  // Closes the list, as Escape or a click outside it do.
  void CloseUp();
  bool Showing() const;

private:
  std::unique_ptr<TPopupListPrivate> d;
};
