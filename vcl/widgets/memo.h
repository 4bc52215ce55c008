#pragma once
// Memos: multi-line edits whose text is a list of lines.

#include <memory>

#include "controls.h"
#include "stringlist.h"
#include "vclexport.h"

// The creation values of every memo: the constructor, the fields and the property
// table's defaults take them from here. A memo is also created with no lines.
struct TMemoDefaults {
  static constexpr int Width = 185;
  static constexpr int Height = 89;
  static constexpr TColor Color = clWindow;
  static constexpr bool TabStop = true;
  static constexpr bool ReadOnly = false;
  static constexpr bool WordWrap = true; // long lines wrap at the edge
};

class VCL_API TMemo : public TWinControl {
  VCL_CLASS_INFO
public:
  // Created with TMemoDefaults. The tab key moves the focus on rather than typing a
  // tab.
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  // The text, one entry per line. Changing the list changes what the memo shows, and
  // what the user types shows in the list at once.
  TStrings* GetLines() const { return FLines.get(); }
  // Copies the lines of Value; nullptr empties the memo.
  void SetLines(const TStrings* Value);

  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  // Fired after the user changed the text.
  TNotifyEvent OnChange;

  // Internals: the handle reports the user's edits.
  void LinesFromHandle(const String& Text);

protected:
  void ColorChanged() override;
  void FontChanged() override;

private:
  void LinesToHandle();
  std::unique_ptr<TStringList> FLines;
  bool FReadOnly = TMemoDefaults::ReadOnly;
  bool FWordWrap = TMemoDefaults::WordWrap;
  // Set while one side copies into the other, so that the copy does not come back.
  bool FSyncing = false;
};
