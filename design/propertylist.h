#pragma once
// The property list of a design host: the published properties of one component as
// an editable two-column list, each value in its text form (propertytext.h). A nested
// object's properties are rows of their own, named by their path ("Font.Color").
//
// The editors, by kind of row: integers, strings, events and the name are edited in
// place; enumerations and Booleans are chosen from a list; colours from the list of
// named and system colours, each with its swatch, or as a custom colour through the
// colour dialog ("Custom..."); a set's elements are check boxes, rows of their own
// ("Font.Style.fsBold", True when in the set). Rows of a font, a string list and a
// bitmap have a "..." button: the font dialog; a multi-line editor of the lines; a
// picture editor that loads a BMP file, clears and previews the bitmap. With the
// keyboard on a row, F2 or Enter edits its value as a click does.

#include <memory>
#include <vector>

#include "controls.h"
#include "designexport.h"
#include "propertytext.h"

class TPropertyListPrivate;

class VCL_DESIGN_API TPropertyList : public TWinControl {
  VCL_CLASS_INFO
public:
  // 240 x 320, empty.
  explicit TPropertyList(TComponent* AOwner);
  ~TPropertyList() override;

  // The component whose properties show; the list lets go of it when it is freed.
  // A first row "Name" edits the component's name. Rows that were open (a font's
  // sub-properties) stay open for the next component that has them.
  TComponent* GetInstance() const { return FInstance.Get(); }
  void SetInstance(TComponent* Value);
  // Several components at once: the rows are the properties all of them have (no
  // Name row), a value they do not all share shows blank, and an edit sets it on every
  // one of them (or, refused by one, on none). The first is GetInstance.
  std::vector<TComponent*> GetInstances() const;
  void SetInstances(const std::vector<TComponent*>& Value);
  // Reads every value again (after a change made elsewhere).
  void Refresh();

  // Paths of the rows, top to bottom ("Name", "Align", "Font", "Font.Charset", ...).
  std::vector<String> Rows() const;
  // The text a row shows; empty for a path without a row.
  String RowText(const String& Path) const;
  // Edits a row as the user does: sets the value (a set element's row takes True or
  // False), or on an error shows its message through Application's message box and
  // shows the value as it stands. Returns whether the value was taken.
  bool EditRow(const String& Path, const String& Text);
  // Opens the dialog of a row as its "..." button does (the colour dialog for a
  // colour); returns whether a value was taken.
  bool EditRowInDialog(const String& Path);
  // Whether the row has a "..." button.
  bool HasDialog(const String& Path) const;

  // Fired after the user changed a value; ModifiedPath is the row's ("ColorTime").
  TNotifyEvent OnModified;
  String ModifiedPath() const;

private:
  friend class TPropertyListAccess;

  void Rebuild();
  void Modified();
  std::unique_ptr<TPropertyListPrivate> p;
  TWeakRef<TComponent> FInstance;
};
