/*
 * Builds the designer's main window and ties it to a design host, which holds the form, the
 * selection, the undo steps and the packages. Buttons, shortcuts, the tree and the design surface
 * call the methods here, which pass the work to the host. The host answers through OnChange, and
 * HostChanged then brings the views in line with it. Outcomes go to the status line through
 * Report, failures to a message box as well through Fail. Opening, starting anew and closing ask
 * QuerySave first, since each gives up the current form.
 */
#include "designerwindow.h"

#include <algorithm>

#include <filesystem>

#include "application.h"
#include "button.h"
#include "componenttree.h"
#include "designsurface.h"
#include "dialogs.h"
#include "edit.h"
#include "layouttools.h"
#include "label.h"
#include "memo.h"
#include "paletteview.h"
#include "panel.h"
#include "propertylist.h"
#include "shortcuts.h"
#include "vkeys.h"

namespace {

constexpr int kBarHeight = 30;
constexpr int kLabelWidth = 72;
constexpr int kEditWidth = 320;
constexpr int kButtonWidth = 76;
constexpr int kGap = 4;
constexpr const char* kTitle = "Herald designer";
// Pairs of a label and its pattern, split by bars: two choices, the form files and everything.
constexpr const char* kFormFilter = "Form files (*.dfm)|*.dfm|All files|*";

String CountOf(int N) { return N == 1 ? String("1 component") : IntToStr(N) + " components"; }

// Where a component is: "60, 55, 130 x 30"; one that does not show has a place only.
String BoundsText(TComponent& C)
{
  if (!C.InheritsFrom(TControl::StaticClassInfo())) {
    try {
      // A component that is no control has no bounds to ask for, so its place is read through its
      // published Left and Top properties.
      return GetPropertyText(C, "Left") + ", " + GetPropertyText(C, "Top");
    } catch (const Exception&) {
      // Without a readable place the text is empty; the error stays here, as the place is wanted
      // for a message only.
      return String();
    }
  }
  const auto& c = static_cast<const TControl&>(C);
  return IntToStr(c.GetLeft()) + ", " + IntToStr(c.GetTop()) + ", " + IntToStr(c.GetWidth()) + " x " +
         IntToStr(c.GetHeight());
}

} // namespace

// The controls are made with FWindow as their owner and are freed with it, so the plain pointers
// kept to them are not deleted here. The handlers capture this, and the host is held by reference:
// it must outlive this window.
TDesignerWindow::TDesignerWindow(TDesignHost& Host) : FHost(Host), FWindow(std::make_unique<TForm>(nullptr))
{
  FWindow->SetName("DesignerWindow");
  FWindow->SetCaption(kTitle);
  FWindow->SetBounds(40, 40, 820 + TForm::FrameWidth, 600 + TForm::FrameHeight);
  FWindow->SetShowHint(true);

  FOpenDialog = new TOpenDialog(FWindow.get());
  FSaveDialog = new TSaveDialog(FWindow.get());
  FSaveDialog->SetDefaultExt("dfm");
  FSaveDialog->SetFilter(kFormFilter);
  FSaveDialog->SetTitle("Save the form as");

  TPanel* packageBar = AddBar("Package:", &FPackagePath);
  // The buttons start right of the edit: 72 + 320 + 8 = 400, while the edit runs from 76 to 396.
  // Each step of 76 + 4 puts the next ones at 480 and 560.
  int left = kLabelWidth + kEditWidth + 8;
  AddButton(packageBar, "Browse...", left, kButtonWidth)->OnClick = [this](TObject*) { BrowsePackage(); };
  left += kButtonWidth + kGap;
  AddButton(packageBar, "Load", left, kButtonWidth)->OnClick = [this](TObject*) {
    LoadPackage(FPackagePath->GetText());
  };
  left += kButtonWidth + kGap;
  AddButton(packageBar, "Unload", left, kButtonWidth)->OnClick = [this](TObject*) {
    UnloadPackage(FPackagePath->GetText());
  };

  FPalette = new TPaletteView(FWindow.get());
  FPalette->SetParent(FWindow.get());
  FPalette->SetHeight(76);
  FPalette->SetAlign(alTop);
  // The palette's choice becomes the host's drop class, which decides later whether a click on the
  // form selects or drops.
  FPalette->OnSelect = [this](TObject*) { FHost.SetDropClass(FPalette->GetSelected()); };

  TPanel* formBar = AddBar("Form file:", &FFormPath);
  left = kLabelWidth + kEditWidth + 8;
  AddButton(formBar, "Browse...", left, kButtonWidth)->OnClick = [this](TObject*) { BrowseForm(); };
  left += kButtonWidth + kGap;
  AddButton(formBar, "Open", left, kButtonWidth)->OnClick = [this](TObject*) {
    // With nothing typed, Open asks for a file instead of trying an empty name.
    if (FFormPath->GetText().empty())
      BrowseForm();
    else
      OpenForm(FFormPath->GetText());
  };
  left += kButtonWidth + kGap;
  // The typed name is for Open only: Save writes the form's own file.
  AddButton(formBar, "Save", left, kButtonWidth)->OnClick = [this](TObject*) { SaveForm(String()); };
  left += kButtonWidth + kGap;
  AddButton(formBar, "Save As...", left, kButtonWidth)->OnClick = [this](TObject*) { SaveFormAs(); };
  // Enter in a line does what its first button would.
  FFormPath->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN || FFormPath->GetText().empty()) return;
    // Key is passed by reference; zero marks Enter as used up, so the edit does not handle it as
    // well. With an empty line Enter is left alone.
    Key = 0;
    OpenForm(FFormPath->GetText());
  };
  FPackagePath->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN || FPackagePath->GetText().empty()) return;
    Key = 0;
    LoadPackage(FPackagePath->GetText());
  };

  // This bar has neither label nor edit, so its buttons can begin at the left edge.
  TPanel* editBar = AddBar(String(), nullptr);
  left = 2;
  AddButton(editBar, "New", left, kButtonWidth)->OnClick = [this](TObject*) { NewForm(); };
  left += kButtonWidth + kGap;
  // Undo and Redo are kept as members because HostChanged enables them and rewrites their hints.
  FUndoButton = AddButton(editBar, "Undo", left, kButtonWidth);
  FUndoButton->OnClick = [this](TObject*) { Undo(); };
  left += kButtonWidth + kGap;
  FRedoButton = AddButton(editBar, "Redo", left, kButtonWidth);
  FRedoButton->OnClick = [this](TObject*) { Redo(); };
  left += kButtonWidth + kGap;
  TButton* deleteButton = AddButton(editBar, "Delete", left, kButtonWidth);
  deleteButton->SetHint("Delete the selected component (Delete on the form)");
  deleteButton->OnClick = [this](TObject*) { DeleteSelection(); };
  left += kButtonWidth + kGap;
  AddButton(editBar, "Show form", left, kButtonWidth + 16)->OnClick = [this](TObject*) { FSurface->ShowForm(); };
  // The layout tools add their part to the window here, but the surface and the shortcuts do not
  // exist yet; Attach below joins them once they do.
  FLayout = std::make_unique<TLayoutTools>(
      FHost, FWindow.get(), [this](const String& Text) { Report(Text); }, [this](const String& Text) { Fail(Text); });

  // The status line: the number of components, then the last message.
  auto* statusBar = new TPanel(FWindow.get());
  statusBar->SetParent(FWindow.get());
  statusBar->SetHeight(22);
  statusBar->SetBevelOuter(bvNone);
  statusBar->SetAlign(alBottom);
  FCount = new TPanel(FWindow.get());
  FCount->SetParent(statusBar);
  FCount->SetWidth(120);
  FCount->SetBevelOuter(bvLowered);
  FCount->SetAlign(alLeft);
  FStatus = new TPanel(FWindow.get());
  FStatus->SetParent(statusBar);
  FStatus->SetBevelOuter(bvLowered);
  // Takes the width that the count panel on the left leaves over.
  FStatus->SetAlign(alClient);

  FSkips = new TMemo(FWindow.get());
  FSkips->SetParent(FWindow.get());
  FSkips->SetHeight(96);
  FSkips->SetAlign(alBottom);
  FSkips->SetReadOnly(true);
  FSkips->SetWordWrap(false);
  // Stays hidden until OpenForm has something to list that was not applied.
  FSkips->SetVisible(false);

  FTree = new TComponentTree(FWindow.get());
  FTree->SetParent(FWindow.get());
  FTree->SetWidth(240);
  FTree->SetAlign(alLeft);
  FTree->OnSelect = [this](TObject*) {
    // The tree may report that nothing is chosen; the host's selection then stays as it is.
    if (TComponent* c = FTree->GetSelection()) FHost.Select(c);
  };

  FProperties = new TPropertyList(FWindow.get());
  FProperties->SetParent(FWindow.get());
  FProperties->SetAlign(alClient);
  // Runs after the property has changed: what remains is to record the undo step and tell the
  // user. With several components selected their number stands for the name, so three give "Change
  // 3 components". The value in the message is the row's text, read back after the commit.
  FProperties->OnModified = [this](TObject*) {
    FSurface->UpdateFrame();
    const TComponent* c = FHost.Selection();
    const std::size_t n = FHost.SelectedComponents().size();
    const String name = n > 1 ? CountOf(static_cast<int>(n)) : c ? c->GetName() : String();
    const String path = FProperties->ModifiedPath();
    FHost.Commit("Change " + name);
    Report(name + "." + path + " = " + FProperties->RowText(path));
  };

  FShortcuts = new TShortcuts(FWindow.get());
  FShortcuts->Add('Z', ssCtrl, [this] { Undo(); });
  // The shift state is compared as a whole, so Ctrl+Shift+Z is an entry apart from Ctrl+Z and does
  // not replace it. Ctrl+Y is a second key for Redo.
  FShortcuts->Add('Z', ssCtrl | ssShift, [this] { Redo(); });
  FShortcuts->Add('Y', ssCtrl, [this] { Redo(); });
  FShortcuts->Add('S', ssCtrl, [this] { SaveForm(String()); });
  FShortcuts->Add('S', ssCtrl | ssShift, [this] { SaveFormAs(); });
  FShortcuts->Add('O', ssCtrl, [this] { BrowseForm(); });
  FShortcuts->Add('N', ssCtrl, [this] { NewForm(); });
  FShortcuts->Add('Q', ssCtrl, [this] { FWindow->Close(); });

  FSurface = std::make_unique<TDesignSurface>(nullptr);
  // The design form is a window of its own; given the shortcuts, it can hand on the keys it does
  // not take, so Ctrl+S works there too.
  FSurface->SetShortcuts(FShortcuts);
  FSurface->OnClick = [this](TComponent* Hit, int X, int Y) { FormClicked(Hit, X, Y); };
  FSurface->OnSelect = [this](TComponent* C) { FHost.Select(C); };
  FSurface->OnDelete = [this](TObject*) { DeleteSelection(); };
  FSurface->OnBoundsChanged = [this](TComponent* C) {
    // The bounds were changed on the surface, so the property list still shows the old numbers
    // until it is refreshed.
    FProperties->Refresh();
    const std::size_t n = FHost.SelectedComponents().size();
    const String name = C->GetName();
    // The form is tested before the number selected, so that sizing its window is recorded under
    // the form's name even when several components are selected.
    if (C == FHost.Form()) {
      // A window is sized in many small steps while its frame is dragged: one step.
      if (FHost.Commit("Size " + name, true)) Report("Sized " + name + " to " + BoundsText(*C));
      return;
    }
    // A move of several is recorded and reported by their number, "Placed 3 components", since no
    // single place describes them.
    if (n > 1) {
      FHost.Commit("Lay out " + CountOf(static_cast<int>(n)));
      Report("Placed " + CountOf(static_cast<int>(n)));
      return;
    }
    FHost.Commit("Lay out " + name);
    Report("Placed " + name + " at " + BoundsText(*C));
  };
  FSurface->OnSelectMany = [this](const std::vector<TComponent*>& Selected) { FHost.SelectComponents(Selected); };
  // The surface asks this to learn whether a drag draws a new component; it does only while a
  // class waits to be dropped.
  FSurface->OnQueryDraw = [this] { return FHost.GetDropClass() != nullptr; };
  FSurface->OnDraw = [this](TComponent* Container, int X, int Y, int W, int H) { FormDrawn(Container, X, Y, W, H); };
  // Has to come after both the surface and the shortcuts are made, as it takes references to them.
  FLayout->Attach(*FSurface, *FShortcuts);

  FWindow->OnCloseQuery = [this](TObject*, bool& CanClose) {
    // An unsaved form can stop the window from closing: Cancel, or a save that fails, leaves
    // CanClose false.
    CanClose = QuerySave("Closing the designer closes the form.");
  };

  // Hooked up last, because HostChanged uses the surface, the tree, the property list and the
  // buttons. The call by hand then shows the form the host holds already.
  FHost.OnChange = [this] { HostChanged(); };
  HostChanged();
  Report("Choose a palette entry, then click the form to drop it");
}

TDesignerWindow::~TDesignerWindow()
{
  // The host lives on, and its callback would reach into a window that is gone.
  FHost.OnChange = nullptr;
  // The surface goes before the window: it was given FShortcuts, which the window owns and frees.
  FSurface.reset();
  FWindow.reset();
}

TPanel* TDesignerWindow::AddBar(const String& Label, TEdit** Edit)
{
  auto* bar = new TPanel(FWindow.get());
  bar->SetParent(FWindow.get());
  bar->SetHeight(kBarHeight);
  bar->SetBevelOuter(bvNone);
  bar->SetAlign(alTop);
  // A null Edit asks for a bare bar, and Label is then not used. Otherwise the new edit is handed
  // back through Edit.
  if (!Edit) return bar;
  auto* label = new TLabel(FWindow.get());
  label->SetParent(bar);
  label->SetAutoSize(false);
  label->SetCaption(Label);
  label->SetBounds(6, 8, kLabelWidth - 4, 18);
  *Edit = new TEdit(FWindow.get());
  (*Edit)->SetParent(bar);
  (*Edit)->SetBounds(kLabelWidth + 4, 4, kEditWidth, 22);
  label->SetFocusControl(*Edit);
  return bar;
}

TButton* TDesignerWindow::AddButton(TPanel* Bar, const String& Caption, int Left, int Width)
{
  // Push buttons: each takes the focus on Tab, Space presses it, a reader names it by
  // its caption, and a disabled one shows it.
  auto* b = new TButton(FWindow.get());
  // Owner and parent differ on purpose: the window frees the button, the bar shows it.
  b->SetParent(Bar);
  b->SetCaption(Caption);
  // A top of 3 and a height of 24 leave 3 below in a bar of 30, so the button sits in the middle.
  b->SetBounds(Left, 3, Width, 24);
  return b;
}

// Brings the views in line with the host whatever changed, as the host does not say what did.
// Parts that are costly or visible to replace are compared first: the form on the surface and the
// objects in the property list are set anew only when they differ.
void TDesignerWindow::HostChanged()
{
  TForm* form = FHost.Form();
  const std::vector<TDesignPlaceholder> placeholders = FHost.Placeholders();
  if (form != FShownForm.Get()) {
    // A form read from a file replaces the one shown: show the new one in its place.
    FSurface->SetForm(form);
    FShownForm = form;
    // During construction the window is not visible yet, and the form must not appear before it;
    // Run shows it then.
    if (FWindow->GetVisible()) FSurface->ShowForm();
  }
  // What it keeps without components, read with it or given back by an undo in place.
  FSurface->SetPlaceholders(placeholders);
  TComponent* selection = FHost.Selection();
  FSurface->SetSelected(FHost.SelectedComponents());
  FSurface->Refresh();
  // The root is set before the selection, which can only be found among the components of the tree
  // shown.
  FTree->SetRoot(form, placeholders);
  FTree->SetSelection(selection);
  // A component freed meanwhile is no longer listed: the list lets go of it.
  const std::vector<TComponent*> selected = FHost.SelectedComponents();
  // Several components share one property list. It gets the new set only when the set differs; in
  // either case the values are read again.
  if (selected.size() > 1) {
    if (FProperties->GetInstances() != selected) FProperties->SetInstances(selected);
    FProperties->Refresh();
  } else if (FProperties->GetInstance() != selection || !selection || FProperties->GetInstances().size() > 1) {
    // Reached for a new single component, for none at all, and when the list still holds several.
    // The last test matters when a selection shrinks to its first member, which the list may
    // already give as its instance.
    FProperties->SetInstance(selection);
  } else {
    FProperties->Refresh();
  }
  FCount->SetCaption(CountOf(FHost.ComponentCount()));
  FUndoButton->SetEnabled(FHost.CanUndo());
  // The hint names the step that would be undone: a step called "Change Button1" gives "Undo
  // Change Button1 (Ctrl+Z)".
  FUndoButton->SetHint(FHost.CanUndo() ? "Undo " + FHost.UndoName() + " (Ctrl+Z)" : String("Nothing to undo"));
  FRedoButton->SetEnabled(FHost.CanRedo());
  FRedoButton->SetHint(FHost.CanRedo() ? "Redo " + FHost.RedoName() + " (Ctrl+Shift+Z)" : String("Nothing to redo"));
  UpdateTitle();
}

void TDesignerWindow::UpdateTitle()
{
  // A star marks unsaved changes: "main.dfm* - Herald designer".
  FWindow->SetCaption(FHost.DisplayName() + (FHost.IsModified() ? "*" : "") + " - " + kTitle);
}

void TDesignerWindow::FormClicked(TComponent* Hit, int X, int Y)
{
  // With no class waiting, a click selects what it hit.
  if (!FHost.GetDropClass()) {
    FHost.Select(Hit);
    return;
  }
  // A click drops on the form itself, whatever component it hit, and has no size to give, hence
  // the zeros. Only a drawn rectangle names another container.
  FormDrawn(FHost.Form(), X, Y, 0, 0);
}

void TDesignerWindow::FormDrawn(TComponent* Container, int X, int Y, int Width, int Height)
{
  const TClassInfo* dropClass = FHost.GetDropClass();
  if (!dropClass) return;
  // A failed drop is reported and then goes on below, so the drop class is cleared after a failure
  // too and the next click does not repeat it.
  try {
    TComponent* c = FHost.DropOn(*dropClass, Container, X, Y, Width, Height);
    Report("Dropped " + c->GetName() + ": " + c->ClassName());
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
  }
  // As after every drop, the next click selects again.
  FHost.SetDropClass(nullptr);
  // The palette keeps its own mark of the chosen entry, so it has to be cleared along with the
  // host's class.
  FPalette->SetSelected(nullptr);
}

// True means the caller may go on and give up the form: it had no changes, they were saved, or the
// user lets them go. Why completes the question with what is about to happen.
bool TDesignerWindow::QuerySave(const String& Why)
{
  if (!FHost.IsModified()) return true;
  const String file = FHost.DisplayName();
  const String save =
      FHost.FileName().empty() ? "Save asks for a file and writes them there" : "Save writes them to " + file;
  switch (MessageDlg("Save changes to " + file + "?\n\nThe form has changes that are not saved. " + Why + "\n\n" +
                         save + "; Discard drops them; Cancel goes back to the form.",
                     mtConfirmation, {mbSave, mbDiscard, mbCancel}, mbSave)) {
  // A save that fails, or a file dialog that is cancelled, counts as a refusal, so the changes are
  // not lost.
  case mbSave: return SaveForm(String());
  // Nothing is dropped here; the caller does that by replacing or closing the form.
  case mbDiscard: return true;
  default: return false;
  }
}

bool TDesignerWindow::LoadPackage(const String& Path)
{
  try {
    // The host takes a path and gives back the package's name, by which the palette finds its
    // entries.
    const String name = FHost.LoadPackage(Path);
    FPackagePath->SetText(Path);
    const auto entries = TComponentPalette::Instance().PackageEntries(name);
    // Turns the palette to the page of the package's first entry, so the user sees what was added;
    // a package without entries leaves the page as it is.
    if (!entries.empty()) FPalette->SetActivePage(entries.front().Page);
    Report("Loaded package " + name + " (" + CountOf(static_cast<int>(entries.size())) + ")");
    return true;
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
}

bool TDesignerWindow::UnloadPackage(const String& Name)
{
  // Name may be a package name or the path it was loaded from, as the Unload button passes the
  // typed path. A loaded package whose path is exactly this text gives its name; otherwise the
  // text is taken as the name itself.
  String package = Name;
  for (const String& loaded : FHost.Packages().Loaded())
    if (FHost.Packages().PathOf(loaded) == Name) package = loaded;
  // The components of the package on the form, which go with it.
  String users;
  if (FHost.Packages().IsLoaded(package)) {
    const auto entries = TComponentPalette::Instance().PackageEntries(package);
    TForm* form = FHost.Form();
    for (int i = 0; i < form->ComponentCount(); ++i)
      for (const TPaletteEntry& e : entries)
        if (form->Components(i)->InheritsFrom(*e.Class)) {
          users += (users.empty() ? "" : ", ") + form->Components(i)->GetName();
          // One match is enough: a component that inherits from two classes of the package would
          // otherwise be listed twice.
          break;
        }
  }
  // Unless the form uses the package, it is unloaded without a question. Otherwise unsaved changes
  // are settled first, and an unchanged form still needs a confirmation, where Cancel is the
  // default.
  if (!users.empty()) {
    const String why = "The form holds " + users + " of package " + package +
                       "; unloaded, the form keeps them as they are, shown as placeholders until the package is "
                       "loaded again.";
    if (FHost.IsModified()) {
      const String file = FHost.DisplayName();
      const String save = FHost.FileName().empty() ? "Save asks for a file, writes the changes there"
                                                   : "Save writes the changes to " + file;
      switch (MessageDlg("Save changes to " + file + "?\n\nThe form has changes that are not saved. " + why + "\n\n" +
                             save + " and unloads; Discard drops the changes (the form as " + file +
                             " holds it) and unloads; Cancel keeps the package and the changes.",
                         mtConfirmation, {mbSave, mbDiscard, mbCancel}, mbSave)) {
      case mbSave:
        // Without a completed save the package stays loaded.
        if (!SaveForm(String())) return false;
        break;
      // Unlike in QuerySave, the form stays open afterwards, so its changes have to be taken back
      // here.
      case mbDiscard: FHost.Revert(); break;
      default: return false;
      }
    } else if (MessageDlg("Unload package " + package + "?\n\n" + why +
                              "\n\nOK unloads the package; Cancel keeps it loaded.",
                          mtConfirmation, {mbOK, mbCancel}, mbCancel) != mbOK) {
      return false;
    }
  }
  try {
    FHost.UnloadPackage(package);
    if (FHost.GetDropClass() && !TComponentPalette::Instance().Find(FHost.GetDropClass()->Name()))
      FHost.SetDropClass(nullptr);
    Report("Unloaded package " + package);
    return true;
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
}

bool TDesignerWindow::OpenForm(const String& FileName)
{
  // Only the last part of the path goes into the question: "forms/main.dfm" is shown as
  // "main.dfm".
  if (!QuerySave("Opening " + std::filesystem::path(FileName).filename().string() + " replaces it.")) return false;
  try {
    FHost.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
  // Set after the load has succeeded, so a failed one leaves the line and the list of skipped
  // values as they were.
  FFormPath->SetText(FileName);
  const auto& skipped = FHost.SkipReport();
  TStringList lines;
  if (!skipped.empty()) {
    lines.Add("Not applied from " + FHost.DisplayName() + " (kept as read, and written back when saved):");
    for (const String& s : skipped) lines.Add("  " + s);
  }
  // Done for an empty report too, so that the lines of the form opened before do not remain.
  FSkips->SetLines(&lines);
  FSkips->SetVisible(!skipped.empty());
  Report("Opened " + FileName +
         (skipped.empty() ? String() : " (" + IntToStr(static_cast<std::int64_t>(skipped.size())) + " not applied)"));
  return true;
}

bool TDesignerWindow::NewForm()
{
  if (!QuerySave("A new form replaces it.")) return false;
  FHost.New();
  // The new form has no file yet, and the line would otherwise still name the old one.
  FFormPath->SetText(String());
  FSkips->SetLines(nullptr);
  FSkips->SetVisible(false);
  Report("New form");
  return true;
}

bool TDesignerWindow::SaveForm(const String& FileName)
{
  // An empty name means the form's own file; a form that has none yet needs one chosen first.
  if (FileName.empty() && FHost.FileName().empty()) return SaveFormAs();
  const String target = FileName.empty() ? FHost.FileName() : FileName;
  // The question is asked only for a file that exists and belongs to something else. The form's
  // own file is written at once, and a file not there yet has nothing to lose. No is the default.
  if (!IsOwnFile(target) && std::filesystem::exists(target) &&
      MessageDlg("Replace " + target + "?\n\nIt exists and is not the file of this form (" + FHost.DisplayName() +
                     "). Yes writes this form over it, and what it holds is lost; No leaves it as it is.",
                 mtConfirmation, {mbYes, mbNo}, mbNo) != mbYes)
    return false;
  return SaveTo(target);
}

// Writes without asking, so a caller has to settle first whether an existing file may be replaced:
// SaveForm does it with its question, SaveFormAs through the dialog.
bool TDesignerWindow::SaveTo(const String& FileName)
{
  try {
    FHost.SaveToFile(FileName);
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
  FFormPath->SetText(FileName);
  Report("Saved " + FileName);
  return true;
}

bool TDesignerWindow::IsOwnFile(const String& FileName) const
{
  const String& own = FHost.FileName();
  if (own.empty()) return false;
  // Equal text is enough even when the file no longer exists, where the comparison below could not
  // succeed.
  if (own == FileName) return true;
  std::error_code error;
  // Finds the same file under another spelling, such as a relative path or a link. With the error
  // code passed, a missing file gives false instead of an exception.
  return std::filesystem::equivalent(own, FileName, error);
}

bool TDesignerWindow::SaveFormAs()
{
  // Offers the current file, or a name made from the form's: Form1 gives "Form1.dfm".
  FSaveDialog->SetFileName(FHost.FileName().empty() ? FHost.Form()->GetName() + ".dfm" : FHost.FileName());
  if (!FSaveDialog->Execute()) return false;
  // The dialog has asked before it let an existing file be chosen.
  return SaveTo(FSaveDialog->GetFileName());
}

void TDesignerWindow::DeleteSelection()
{
  const TComponent* c = FHost.Selection();
  // The form cannot be deleted from itself, so with the form selected this does nothing.
  if (!c || c == FHost.Form()) return;
  // The name is copied first, since the component may be gone once the host has deleted it.
  const String name = c->GetName();
  FHost.DeleteSelection();
  Report("Deleted " + name);
}

bool TDesignerWindow::BrowsePackage()
{
  // BrowseForm uses the same dialog, so the title, filter and file name are set anew before it is
  // shown.
  FOpenDialog->SetTitle("Load a design-time package");
  FOpenDialog->SetFilter("Packages (*.so)|*.so|All files|*");
  FOpenDialog->SetFileName(FPackagePath->GetText());
  if (!FOpenDialog->Execute()) return false;
  FPackagePath->SetText(FOpenDialog->GetFileName());
  return LoadPackage(FOpenDialog->GetFileName());
}

bool TDesignerWindow::BrowseForm()
{
  FOpenDialog->SetTitle("Open a form file");
  FOpenDialog->SetFilter(kFormFilter);
  FOpenDialog->SetFileName(FFormPath->GetText());
  if (!FOpenDialog->Execute()) return false;
  // OpenForm asks about unsaved changes, so that question comes after a file is chosen, and a
  // cancelled dialog asks nothing.
  return OpenForm(FOpenDialog->GetFileName());
}

bool TDesignerWindow::Undo() { return TakeStep(false); }

bool TDesignerWindow::Redo() { return TakeStep(true); }

bool TDesignerWindow::TakeStep(bool Forward)
{
  // The shortcuts get here even when the button is disabled, so the test is needed again.
  if (!(Forward ? FHost.CanRedo() : FHost.CanUndo())) return false;
  // Read before the step: afterwards the host would name the next one.
  const String what = Forward ? FHost.RedoName() : FHost.UndoName();
  try {
    Forward ? FHost.Redo() : FHost.Undo();
  } catch (const std::exception& e) {
    Fail(e.what());
    return false;
  }
  Report((Forward ? "Redid " : "Undid ") + what);
  return true;
}

String TDesignerWindow::Status() const { return FStatus->GetCaption(); }

String TDesignerWindow::CountText() const { return FCount->GetCaption(); }

// When something was not applied, the first line is the heading that OpenForm wrote, not a skipped
// value.
std::vector<String> TDesignerWindow::SkipReport() const { return FSkips->GetLines()->Lines(); }

void TDesignerWindow::Report(const String& Text) { FStatus->SetCaption(Text); }

void TDesignerWindow::Fail(const String& Text)
{
  // The status line is set first, so the text can still be read after the box is closed.
  Report(Text);
  Application->ShowMessageBox(Text);
}

void TDesignerWindow::PlaceBesideForm()
{
  // The design form shows where it is stored (moving it would change the file): the
  // designer window goes beside it where the screen has room, else where it is.
  const TForm* form = FHost.Form();
  const int sw = Screen->Width(), sh = Screen->Height();
  const int w = FWindow->GetWidth(), h = FWindow->GetHeight();
  const int fl = form->GetLeft(), ft = form->GetTop(), fr = fl + form->GetWidth(), fb = ft + form->GetHeight();
  // The lower bound wins when the range is empty: a window 800 high on a screen of 700 gives an
  // upper bound of -100 and the result 0, and the screen test below then turns the place down.
  auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
  // In order of preference: right, left, below, above, each 16 pixels from the form. Along the
  // other axis the window lines up with the form as far as the screen allows.
  const std::pair<int, int> candidates[] = {
      {fr + 16, clamp(ft, 0, sh - h)},
      {fl - w - 16, clamp(ft, 0, sh - h)},
      {clamp(fl, 0, sw - w), fb + 16},
      {clamp(fl, 0, sw - w), ft - h - 16},
  };
  for (const auto& [x, y] : candidates) {
    // A form from 100 to 500 puts the first candidate at 516; a window 840 wide then needs a
    // screen of at least 1356.
    const bool onScreen = x >= 0 && y >= 0 && x + w <= sw && y + h <= sh;
    const bool apart = x >= fr || x + w <= fl || y >= fb || y + h <= ft;
    if (onScreen && apart) {
      FWindow->SetBounds(x, y, w, h);
      return;
    }
  }
}

void TDesignerWindow::Run()
{
  Application->SetMainForm(FWindow.get());
  // Placed before it is shown, so that the window does not jump.
  PlaceBesideForm();
  FWindow->Show();
  // Has to be called here, as HostChanged left the form unshown while the window was not visible.
  FSurface->ShowForm();
  Application->Run();
  // Run has returned, but the window is freed only with this object; the application must not keep
  // a pointer to it until then.
  Application->SetMainForm(nullptr);
}
