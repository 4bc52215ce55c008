#include "designerwindow.h"

#include <algorithm>

#include "application.h"
#include "componenttree.h"
#include "designsurface.h"
#include "dialogs.h"
#include "edit.h"
#include "layouttools.h"
#include "memo.h"
#include "paletteview.h"
#include "panel.h"
#include "propertylist.h"
#include "shortcuts.h"
#include "speedbutton.h"
#include "vkeys.h"

namespace {

constexpr int kBarHeight = 30;
constexpr int kLabelWidth = 72;
constexpr int kEditWidth = 320;
constexpr int kButtonWidth = 76;
constexpr int kGap = 4;
constexpr const char* kTitle = "Herald designer";
constexpr const char* kFormFilter = "Form files (*.dfm)|*.dfm|All files|*";

String CountOf(int N) { return N == 1 ? String("1 component") : IntToStr(N) + " components"; }

} // namespace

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
  FPalette->OnSelect = [this](TObject*) { FHost.SetDropClass(FPalette->GetSelected()); };

  TPanel* formBar = AddBar("Form file:", &FFormPath);
  left = kLabelWidth + kEditWidth + 8;
  AddButton(formBar, "Browse...", left, kButtonWidth)->OnClick = [this](TObject*) { BrowseForm(); };
  left += kButtonWidth + kGap;
  AddButton(formBar, "Open", left, kButtonWidth)->OnClick = [this](TObject*) {
    if (FFormPath->GetText().empty())
      BrowseForm();
    else
      OpenForm(FFormPath->GetText());
  };
  left += kButtonWidth + kGap;
  AddButton(formBar, "Save", left, kButtonWidth)->OnClick = [this](TObject*) { SaveForm(FFormPath->GetText()); };
  left += kButtonWidth + kGap;
  AddButton(formBar, "Save As...", left, kButtonWidth)->OnClick = [this](TObject*) { SaveFormAs(); };
  // Enter in a line does what its first button would.
  FFormPath->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN || FFormPath->GetText().empty()) return;
    Key = 0;
    OpenForm(FFormPath->GetText());
  };
  FPackagePath->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
    if (Key != VK_RETURN || FPackagePath->GetText().empty()) return;
    Key = 0;
    LoadPackage(FPackagePath->GetText());
  };

  TPanel* editBar = AddBar(String(), nullptr);
  left = 2;
  AddButton(editBar, "New", left, kButtonWidth)->OnClick = [this](TObject*) { NewForm(); };
  left += kButtonWidth + kGap;
  FUndoButton = AddButton(editBar, "Undo", left, kButtonWidth);
  FUndoButton->OnClick = [this](TObject*) { Undo(); };
  left += kButtonWidth + kGap;
  FRedoButton = AddButton(editBar, "Redo", left, kButtonWidth);
  FRedoButton->OnClick = [this](TObject*) { Redo(); };
  left += kButtonWidth + kGap;
  TSpeedButton* deleteButton = AddButton(editBar, "Delete", left, kButtonWidth);
  deleteButton->SetHint("Delete the selected component (Delete on the form)");
  deleteButton->OnClick = [this](TObject*) { FHost.DeleteSelection(); };
  left += kButtonWidth + kGap;
  AddButton(editBar, "Show form", left, kButtonWidth + 16)->OnClick = [this](TObject*) { FSurface->ShowForm(); };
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
  FStatus->SetAlign(alClient);

  FSkips = new TMemo(FWindow.get());
  FSkips->SetParent(FWindow.get());
  FSkips->SetHeight(96);
  FSkips->SetAlign(alBottom);
  FSkips->SetReadOnly(true);
  FSkips->SetWordWrap(false);
  FSkips->SetVisible(false);

  FTree = new TComponentTree(FWindow.get());
  FTree->SetParent(FWindow.get());
  FTree->SetWidth(240);
  FTree->SetAlign(alLeft);
  FTree->OnSelect = [this](TObject*) {
    if (TComponent* c = FTree->GetSelection()) FHost.Select(c);
  };

  FProperties = new TPropertyList(FWindow.get());
  FProperties->SetParent(FWindow.get());
  FProperties->SetAlign(alClient);
  FProperties->OnModified = [this](TObject*) {
    FSurface->UpdateFrame();
    const TComponent* c = FHost.Selection();
    const std::size_t n = FHost.SelectedComponents().size();
    const String name = n > 1 ? IntToStr(static_cast<std::int64_t>(n)) + " components" : c ? c->GetName() : String();
    FHost.Commit("Change " + name);
    Report("Changed " + name);
  };

  FShortcuts = new TShortcuts(FWindow.get());
  FShortcuts->Add('Z', ssCtrl, [this] { Undo(); });
  FShortcuts->Add('Z', ssCtrl | ssShift, [this] { Redo(); });
  FShortcuts->Add('Y', ssCtrl, [this] { Redo(); });
  FShortcuts->Add('S', ssCtrl, [this] { SaveForm(String()); });
  FShortcuts->Add('S', ssCtrl | ssShift, [this] { SaveFormAs(); });
  FShortcuts->Add('O', ssCtrl, [this] { BrowseForm(); });
  FShortcuts->Add('N', ssCtrl, [this] { NewForm(); });

  FSurface = std::make_unique<TDesignSurface>(nullptr);
  FSurface->SetShortcuts(FShortcuts);
  FSurface->OnClick = [this](TComponent* Hit, int X, int Y) { FormClicked(Hit, X, Y); };
  FSurface->OnSelect = [this](TComponent* C) { FHost.Select(C); };
  FSurface->OnDelete = [this](TObject*) { FHost.DeleteSelection(); };
  FSurface->OnBoundsChanged = [this](TComponent* C) {
    FProperties->Refresh();
    const std::size_t n = FHost.SelectedComponents().size();
    FHost.Commit("Lay out " + (n > 1 ? IntToStr(static_cast<std::int64_t>(n)) + " components" : C->GetName()));
  };
  FSurface->OnSelectMany = [this](const std::vector<TComponent*>& Selected) { FHost.SelectComponents(Selected); };
  FSurface->OnQueryDraw = [this] { return FHost.GetDropClass() != nullptr; };
  FSurface->OnDraw = [this](TComponent* Container, int X, int Y, int W, int H) { FormDrawn(Container, X, Y, W, H); };
  FLayout->Attach(*FSurface, *FShortcuts);

  FWindow->OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = QuerySave(); };

  FHost.OnChange = [this] { HostChanged(); };
  HostChanged();
  Report("Choose a palette entry, then click the form to drop it");
}

TDesignerWindow::~TDesignerWindow()
{
  FHost.OnChange = nullptr;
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
  if (!Edit) return bar;
  auto* label = new TPanel(FWindow.get());
  label->SetParent(bar);
  label->SetBevelOuter(bvNone);
  label->SetCaption(Label);
  label->SetBounds(2, 4, kLabelWidth, 22);
  *Edit = new TEdit(FWindow.get());
  (*Edit)->SetParent(bar);
  (*Edit)->SetBounds(kLabelWidth + 4, 4, kEditWidth, 22);
  return bar;
}

TSpeedButton* TDesignerWindow::AddButton(TPanel* Bar, const String& Caption, int Left, int Width)
{
  auto* b = new TSpeedButton(FWindow.get());
  b->SetParent(Bar);
  b->SetCaption(Caption);
  b->SetBounds(Left, 3, Width, 24);
  return b;
}

void TDesignerWindow::HostChanged()
{
  TForm* form = FHost.Form();
  const std::vector<TDesignPlaceholder> placeholders = FHost.Placeholders();
  if (form != FShownForm.Get()) {
    // A form read from a file replaces the one shown: show the new one in its place.
    FSurface->SetForm(form);
    FShownForm = form;
    if (FWindow->GetVisible()) FSurface->ShowForm();
  }
  // What it keeps without components, read with it or given back by an undo in place.
  FSurface->SetPlaceholders(placeholders);
  TComponent* selection = FHost.Selection();
  FSurface->SetSelected(FHost.SelectedComponents());
  FSurface->Refresh();
  FTree->SetRoot(form, placeholders);
  FTree->SetSelection(selection);
  // A component freed meanwhile is no longer listed: the list lets go of it.
  const std::vector<TComponent*> selected = FHost.SelectedComponents();
  if (selected.size() > 1) {
    if (FProperties->GetInstances() != selected) FProperties->SetInstances(selected);
    FProperties->Refresh();
  } else if (FProperties->GetInstance() != selection || !selection || FProperties->GetInstances().size() > 1) {
    FProperties->SetInstance(selection);
  } else {
    FProperties->Refresh();
  }
  FCount->SetCaption(CountOf(FHost.ComponentCount()));
  FUndoButton->SetEnabled(FHost.CanUndo());
  FUndoButton->SetHint(FHost.CanUndo() ? "Undo " + FHost.UndoName() + " (Ctrl+Z)" : String("Nothing to undo"));
  FRedoButton->SetEnabled(FHost.CanRedo());
  FRedoButton->SetHint(FHost.CanRedo() ? "Redo " + FHost.RedoName() + " (Ctrl+Shift+Z)" : String("Nothing to redo"));
  UpdateTitle();
}

void TDesignerWindow::UpdateTitle()
{
  FWindow->SetCaption(FHost.DisplayName() + (FHost.IsModified() ? "*" : "") + " - " + kTitle);
}

void TDesignerWindow::FormClicked(TComponent* Hit, int X, int Y)
{
  if (!FHost.GetDropClass()) {
    FHost.Select(Hit);
    return;
  }
  FormDrawn(FHost.Form(), X, Y, 0, 0);
}

void TDesignerWindow::FormDrawn(TComponent* Container, int X, int Y, int Width, int Height)
{
  const TClassInfo* dropClass = FHost.GetDropClass();
  if (!dropClass) return;
  try {
    TComponent* c = FHost.DropOn(*dropClass, Container, X, Y, Width, Height);
    Report("Dropped " + c->GetName() + ": " + c->ClassName());
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
  }
  // As after every drop, the next click selects again.
  FHost.SetDropClass(nullptr);
  FPalette->SetSelected(nullptr);
}

bool TDesignerWindow::QuerySave()
{
  if (!FHost.IsModified()) return true;
  switch (MessageDlg("Save changes to " + FHost.DisplayName() + "?", mtConfirmation, {mbSave, mbDiscard, mbCancel},
                     mbSave)) {
  case mbSave: return SaveForm(String());
  case mbDiscard: return true;
  default: return false;
  }
}

bool TDesignerWindow::LoadPackage(const String& Path)
{
  try {
    const String name = FHost.LoadPackage(Path);
    FPackagePath->SetText(Path);
    const auto entries = TComponentPalette::Instance().PackageEntries(name);
    if (!entries.empty()) FPalette->SetActivePage(entries.front().Page);
    Report("Loaded package " + name + " (" + IntToStr(static_cast<std::int64_t>(entries.size())) + " components)");
    return true;
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
}

bool TDesignerWindow::UnloadPackage(const String& Name)
{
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
          break;
        }
  }
  if (!users.empty()) {
    if (FHost.IsModified()) {
      if (!QuerySave()) return false;
    } else if (MessageDlg("The form holds " + users + " of package " + package + ". Unload package " + package +
                              "? The form keeps them as they are, shown as placeholders until the package is "
                              "loaded again.",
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
  if (!QuerySave()) return false;
  try {
    FHost.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
  FFormPath->SetText(FileName);
  const auto& skipped = FHost.SkipReport();
  TStringList lines;
  if (!skipped.empty()) {
    lines.Add("Not applied from " + FHost.DisplayName() + " (kept as read, and written back when saved):");
    for (const String& s : skipped) lines.Add("  " + s);
  }
  FSkips->SetLines(&lines);
  FSkips->SetVisible(!skipped.empty());
  Report("Opened " + FileName +
         (skipped.empty() ? String() : " (" + IntToStr(static_cast<std::int64_t>(skipped.size())) + " not applied)"));
  return true;
}

bool TDesignerWindow::NewForm()
{
  if (!QuerySave()) return false;
  FHost.New();
  FFormPath->SetText(String());
  FSkips->SetLines(nullptr);
  FSkips->SetVisible(false);
  Report("New form");
  return true;
}

bool TDesignerWindow::SaveForm(const String& FileName)
{
  const String target = FileName.empty() ? FHost.FileName() : FileName;
  if (target.empty()) return SaveFormAs();
  try {
    FHost.SaveToFile(target);
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
  FFormPath->SetText(target);
  Report("Saved " + target);
  return true;
}

bool TDesignerWindow::SaveFormAs()
{
  FSaveDialog->SetFileName(FHost.FileName().empty() ? FHost.Form()->GetName() + ".dfm" : FHost.FileName());
  if (!FSaveDialog->Execute()) return false;
  return SaveForm(FSaveDialog->GetFileName());
}

bool TDesignerWindow::BrowsePackage()
{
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
  return OpenForm(FOpenDialog->GetFileName());
}

bool TDesignerWindow::Undo() { return TakeStep(false); }

bool TDesignerWindow::Redo() { return TakeStep(true); }

bool TDesignerWindow::TakeStep(bool Forward)
{
  if (!(Forward ? FHost.CanRedo() : FHost.CanUndo())) return false;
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

std::vector<String> TDesignerWindow::SkipReport() const { return FSkips->GetLines()->Lines(); }

void TDesignerWindow::Report(const String& Text) { FStatus->SetCaption(Text); }

void TDesignerWindow::Fail(const String& Text)
{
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
  auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
  const std::pair<int, int> candidates[] = {
      {fr + 16, clamp(ft, 0, sh - h)},
      {fl - w - 16, clamp(ft, 0, sh - h)},
      {clamp(fl, 0, sw - w), fb + 16},
      {clamp(fl, 0, sw - w), ft - h - 16},
  };
  for (const auto& [x, y] : candidates) {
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
  PlaceBesideForm();
  FWindow->Show();
  FSurface->ShowForm();
  Application->Run();
  Application->SetMainForm(nullptr);
}
