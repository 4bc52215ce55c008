/*
 * Builds the bar of layout buttons and carries out what the buttons and their shortcut keys ask
 * for. The component tools start from the host's selection and change the form in one of two ways.
 * Aligning and tab order alter the live components and then commit a history step, while pasting
 * and reordering work out a new form text that the host reads in place of the old one. The
 * constructor makes the bar, and Attach must follow before the grid controls have any effect.
 * Outcomes go to FReport and caught exceptions to FFail.
 */
#include "layouttools.h"

#include <algorithm>

#include "edit.h"
#include "formclipboard.h"
#include "panel.h"
#include "shortcuts.h"
#include "speedbutton.h"
#include "taborderdialog.h"
#include "vkeys.h"
#include "zorder.h"

namespace {

constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 50;
constexpr int kGap = 2;

String CountOf(std::size_t N)
{
  return N == 1 ? String("1 component") : IntToStr(static_cast<std::int64_t>(N)) + " components";
}

// The keys of the alignments, in the order of Alignments().
struct TAlignKey {
  TAlignment How;
  const char* Caption;
  Word Key;
  const char* KeyName;
};
// The constructor makes a button from each row and Attach a shortcut, so a row added here gets
// both. The rows also set the order of the buttons.
constexpr TAlignKey kAlignKeys[] = {
    {TAlignment::Lefts, "Lefts", VK_LEFT, "Alt+Shift+Left"},
    {TAlignment::Rights, "Rights", VK_RIGHT, "Alt+Shift+Right"},
    {TAlignment::Tops, "Tops", VK_UP, "Alt+Shift+Up"},
    {TAlignment::Bottoms, "Bottoms", VK_DOWN, "Alt+Shift+Down"},
    {TAlignment::Centres, "Centres", 'C', "Alt+Shift+C"},
    {TAlignment::Middles, "Middles", 'M', "Alt+Shift+M"},
    {TAlignment::SpaceAcross, "Across", 'A', "Alt+Shift+A"},
    {TAlignment::SpaceDown, "Down", 'D', "Alt+Shift+D"},
    {TAlignment::SameWidth, "Width", 'W', "Alt+Shift+W"},
    {TAlignment::SameHeight, "Height", 'H', "Alt+Shift+H"},
};

} // namespace

TLayoutTools::TLayoutTools(TDesignHost& Host, TForm* Window, TReport Report, TReport Fail)
    : FHost(Host), FWindow(Window), FReport(std::move(Report)), FFail(std::move(Fail))
{
  FBar = new TPanel(Window);
  FBar->SetParent(Window);
  FBar->SetHeight(kBarHeight);
  FBar->SetBevelOuter(bvNone);
  FBar->SetAlign(alTop);
  // The x position of the next control, which AddButton moves on by the width and the gap. The
  // grid button takes 2 to 52, the size field starts at 54, and the first alignment button at 54 +
  // 30 + 4 = 88.
  int left = 2;
  FGridButton = AddButton("Grid", "The dot grid on or off (Ctrl+G)", left, kButtonWidth, [this] { ToggleGrid(); });
  FGridSize = new TEdit(Window);
  FGridSize->SetParent(FBar);
  FGridSize->SetHint("The grid's size in pixels (Enter takes it)");
  FGridSize->SetBounds(left, 4, 30, 22);
  left += 30 + kGap * 2;
  FGridSize->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN || !FSurface) return;
    Key = 0;
    TDesignGrid grid = FSurface->GetGrid();
    try {
      grid.Size = StrToInt(FGridSize->GetText());
    } catch (const std::exception&) {
      // Text that is no number goes through the same range check as a typed 0.
      grid.Size = 0;
    }
    if (grid.Size < TDesignGrid::kMinSize || grid.Size > TDesignGrid::kMaxSize) {
      FFail("The grid's size is a number of pixels from " + IntToStr(TDesignGrid::kMinSize) + " to " +
            IntToStr(TDesignGrid::kMaxSize) + ", not '" + FGridSize->GetText() + "'");
      // Puts the surface's current size back in the field, after the message above has quoted what
      // was typed.
      ShowGrid();
      return;
    }
    SetGrid(grid);
  };
  for (const TAlignKey& k : kAlignKeys)
    AddButton(k.Caption, AlignmentName(k.How) + " (" + k.KeyName + ")", left, kButtonWidth,
              [this, how = k.How] { Align(how); });
  left += kGap;
  AddButton("Front", "Bring to front (Ctrl+Shift+F)", left, kButtonWidth, [this] { BringToFront(); });
  AddButton("Back", "Send to back (Ctrl+Shift+B)", left, kButtonWidth, [this] { SendToBack(); });
  AddButton("Tab order...", "The tab order of the selected container's controls (Ctrl+T)", left, kButtonWidth + 26,
            [this] { EditTabOrder(); });
}

TSpeedButton* TLayoutTools::AddButton(const String& Caption, const String& Hint, int& Left, int Width,
                                      std::function<void()> Click)
{
  auto* b = new TSpeedButton(FWindow);
  b->SetParent(FBar);
  b->SetCaption(Caption);
  b->SetHint(Hint);
  b->SetBounds(Left, 3, Width, 24);
  b->OnClick = [Click = std::move(Click)](TObject*) { Click(); };
  Left += Width + kGap;
  return b;
}

void TLayoutTools::Attach(TDesignSurface& Surface, TShortcuts& Shortcuts)
{
  FSurface = &Surface;
  // Set on the surface directly, not through this class's SetGrid, which would save the settings
  // just loaded and report a change. FSurface has to be set by now, or ShowGrid returns without
  // filling the controls.
  FSurface->SetGrid(LoadGridSettings());
  ShowGrid();
  Shortcuts.Add('G', ssCtrl, [this] { ToggleGrid(); });
  for (const TAlignKey& k : kAlignKeys) Shortcuts.Add(k.Key, ssAlt | ssShift, [this, how = k.How] { Align(how); });
  Shortcuts.Add('F', ssCtrl | ssShift, [this] { BringToFront(); });
  Shortcuts.Add('B', ssCtrl | ssShift, [this] { SendToBack(); });
  Shortcuts.Add('T', ssCtrl, [this] { EditTabOrder(); });
  Shortcuts.Add('C', ssCtrl, [this] { Copy(); });
  Shortcuts.Add('X', ssCtrl, [this] { Cut(); });
  Shortcuts.Add('V', ssCtrl, [this] { Paste(); });
}

void TLayoutTools::ShowGrid()
{
  if (!FSurface) return;
  const TDesignGrid& grid = FSurface->GetGrid();
  FGridButton->SetCaption(grid.Enabled ? "Grid: on" : "Grid: off");
  FGridSize->SetText(IntToStr(grid.Size));
}

void TLayoutTools::SetGrid(const TDesignGrid& Grid)
{
  if (!FSurface) return;
  FSurface->SetGrid(Grid);
  ShowGrid();
  // The surface already has the new grid here, so when saving fails the grid stays in use and only
  // the failure is shown.
  try {
    SaveGridSettings(Grid);
  } catch (const std::exception& e) {
    FFail(ExceptionMessage(e));
    return;
  }
  FReport(String("Grid ") + (Grid.Enabled ? "on" : "off") + ", " + IntToStr(Grid.Size) + " pixels");
}

void TLayoutTools::ToggleGrid()
{
  if (!FSurface) return;
  TDesignGrid grid = FSurface->GetGrid();
  grid.Enabled = !grid.Enabled;
  SetGrid(grid);
}

std::vector<TComponent*> TLayoutTools::Targets() const
{
  std::vector<TComponent*> out = FHost.SelectedComponents();
  // The form can be part of the selection. Taking it out keeps the others in their selected order,
  // and a selection of the form alone gives an empty list.
  out.erase(std::remove(out.begin(), out.end(), static_cast<TComponent*>(FHost.Form())), out.end());
  return out;
}

TComponent* TLayoutTools::TargetContainer() const
{
  // With nothing selected the form is the target. A selected container is the target itself, and a
  // component that cannot hold others gives way to its parent.
  TComponent* c = FHost.Selection();
  if (!c) return FHost.Form();
  return IsDesignContainer(c, FHost.Form()) ? c : DesignParentOf(c, FHost.Form());
}

void TLayoutTools::Align(TAlignment How)
{
  const std::vector<TComponent*> targets = Targets();
  const String name = AlignmentName(How);
  if (static_cast<int>(targets.size()) < AlignmentMinimum(How)) {
    FReport(name + ": select " + IntToStr(AlignmentMinimum(How)) + " components or more");
    return;
  }
  // False means that no component changed, so no history step is made for it.
  if (!AlignComponents(How, targets)) {
    FReport(name + ": nothing to move");
    return;
  }
  FHost.Commit(name);
  FReport(name + " (" + CountOf(targets.size()) + ")");
}

bool TLayoutTools::Copy()
{
  const std::vector<TComponent*> targets = Targets();
  if (targets.empty()) {
    FReport("Nothing to copy: select components on the form");
    return false;
  }
  SetClipboardText(CopyComponentsText(*FHost.Form(), targets));
  FReport("Copied " + CountOf(targets.size()));
  return true;
}

bool TLayoutTools::Cut()
{
  // Counted before the deletion empties the selection. Copy goes first, and when it finds nothing
  // to copy the deletion is not reached, so a selection of the form alone is left as it is.
  const std::size_t n = Targets().size();
  if (!Copy()) return false;
  FHost.DeleteSelection("Cut");
  FReport("Cut " + CountOf(n));
  return true;
}

bool TLayoutTools::Paste() { return PasteText(ClipboardText()); }

bool TLayoutTools::PasteText(const String& Text)
{
  TComponent* container = TargetContainer();
  // The form is read anew with what is pasted: the container goes with the old one.
  const String on = container->GetName();
  // Filled by PasteIntoFormText with the names of the pasted components, which title the history
  // step and go to the host with the new text. Button1 and Label1 give "Paste Button1, Label1".
  std::vector<String> names;
  try {
    const String text = PasteIntoFormText(*FHost.Form(), *container, Text, names);
    String what;
    for (const String& n : names) what += (what.empty() ? "" : ", ") + n;
    FHost.ReplaceFormText("Paste " + what, text, names);
    FReport("Pasted " + what + " on " + on);
  } catch (const std::exception& e) {
    FFail(ExceptionMessage(e));
    return false;
  }
  return true;
}

void TLayoutTools::Reorder(bool ToFront)
{
  const std::vector<TComponent*> targets = Targets();
  if (targets.empty()) return;
  std::vector<String> names;
  // Names outlast the replacement of the form, while the pointers in targets belong to the old
  // one. After ReplaceFormText only the size of targets may be used.
  for (const TComponent* c : targets) names.push_back(c->GetName());
  const String what = ToFront ? "Bring to front" : "Send to back";
  try {
    FHost.ReplaceFormText(what, ReorderedFormText(*FHost.Form(), targets, ToFront), names);
  } catch (const std::exception& e) {
    FFail(ExceptionMessage(e));
    return;
  }
  FReport(what + " (" + CountOf(targets.size()) + ")");
}

void TLayoutTools::BringToFront() { Reorder(true); }

void TLayoutTools::SendToBack() { Reorder(false); }

bool TLayoutTools::EditTabOrder()
{
  TComponent* container = TargetContainer();
  // The cast holds only while TargetContainer returns windowed controls, so a new kind of design
  // container must be one too.
  auto* parent = static_cast<TWinControl*>(container);
  std::vector<TWinControl*> controls;
  // Only windowed controls owned by the form are listed. A child with another owner is left out,
  // since the names are looked up on the form further down.
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (TControl* c = parent->Controls(i);
        c->InheritsFrom(TWinControl::StaticClassInfo()) && c->GetOwner() == FHost.Form())
      controls.push_back(static_cast<TWinControl*>(c));
  if (controls.empty()) {
    FReport(container->GetName() + " holds no controls that take the focus");
    return false;
  }
  // Controls with equal tab orders stay in the order the parent lists them.
  std::stable_sort(controls.begin(), controls.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->GetTabOrder() < b->GetTabOrder(); });
  std::vector<String> names;
  for (const TWinControl* c : controls) names.push_back(c->GetName());
  // The dialog gets the names in their present order and leaves the new order in the same vector.
  // When it returns false, no control has been touched.
  if (!ExecuteTabOrderDialog(FWindow, container->GetName(), names)) return false;
  // The position in the list becomes the tab order, counted from 0: Edit2, Edit1 gives Edit2 0 and
  // Edit1 1. A name that is not found is passed over, and its number stays unused.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (TComponent* c = FHost.Form()->FindComponent(names[i]))
      static_cast<TWinControl*>(c)->SetTabOrder(static_cast<int>(i));
  FHost.Commit("Tab order of " + container->GetName());
  FReport("Tab order of " + container->GetName() + " set");
  return true;
}
