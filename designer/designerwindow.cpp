#include "designerwindow.h"

#include "application.h"
#include "dialogs.h"
#include "designsurface.h"
#include "edit.h"
#include "paletteview.h"
#include "panel.h"
#include "propertylist.h"
#include "speedbutton.h"

namespace {

constexpr int kBarHeight = 30;
constexpr int kLabelWidth = 72;
constexpr int kEditWidth = 320;
constexpr int kButtonWidth = 72;

} // namespace

TDesignerWindow::TDesignerWindow(TDesignHost& Host) : FHost(Host), FWindow(std::make_unique<TForm>(nullptr))
{
  FWindow->SetName("DesignerWindow");
  FWindow->SetCaption("Herald designer");
  FWindow->SetBounds(40, 40, 760 + TForm::FrameWidth, 520 + TForm::FrameHeight);

  FOpenDialog = new TOpenDialog(FWindow.get());

  TPanel* packageBar = AddBar("Package:", FPackagePath);
  int left = kLabelWidth + kEditWidth + 8;
  AddButton(packageBar, "Browse...", left, kButtonWidth)->OnClick = [this](TObject*) { BrowsePackage(); };
  left += kButtonWidth + 4;
  AddButton(packageBar, "Load", left, kButtonWidth)->OnClick = [this](TObject*) { LoadPackage(FPackagePath->GetText()); };
  left += kButtonWidth + 4;
  AddButton(packageBar, "Unload", left, kButtonWidth)->OnClick = [this](TObject*) {
    UnloadPackage(FPackagePath->GetText());
  };

  FPalette = new TPaletteView(FWindow.get());
  FPalette->SetParent(FWindow.get());
  FPalette->SetHeight(76);
  FPalette->SetAlign(alTop);
  FPalette->OnSelect = [this](TObject*) { FHost.SetDropClass(FPalette->GetSelected()); };

  TPanel* formBar = AddBar("Form file:", FFormPath);
  left = kLabelWidth + kEditWidth + 8;
  AddButton(formBar, "Browse...", left, kButtonWidth)->OnClick = [this](TObject*) { BrowseForm(); };
  left += kButtonWidth + 4;
  AddButton(formBar, "Open", left, kButtonWidth)->OnClick = [this](TObject*) { OpenForm(FFormPath->GetText()); };
  left += kButtonWidth + 4;
  AddButton(formBar, "Save", left, kButtonWidth)->OnClick = [this](TObject*) { SaveForm(FFormPath->GetText()); };
  left += kButtonWidth + 4;
  AddButton(formBar, "Show form", left, kButtonWidth + 16)->OnClick = [this](TObject*) { FSurface->ShowForm(); };

  FStatus = new TPanel(FWindow.get());
  FStatus->SetParent(FWindow.get());
  FStatus->SetHeight(22);
  FStatus->SetBevelOuter(bvLowered);
  FStatus->SetAlign(alBottom);

  FProperties = new TPropertyList(FWindow.get());
  FProperties->SetParent(FWindow.get());
  FProperties->SetAlign(alClient);
  FProperties->OnModified = [this](TObject*) {
    FSurface->UpdateFrame();
    Report("Changed " + (FHost.Selection() ? FHost.Selection()->GetName() : String()));
  };

  FSurface = std::make_unique<TDesignSurface>(nullptr);
  FSurface->OnClick = [this](TComponent* Hit, int X, int Y) { FormClicked(Hit, X, Y); };
  FSurface->OnDelete = [this](TObject*) { FHost.DeleteSelection(); };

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

TPanel* TDesignerWindow::AddBar(const String& Label, TEdit*& Edit)
{
  auto* bar = new TPanel(FWindow.get());
  bar->SetParent(FWindow.get());
  bar->SetHeight(kBarHeight);
  bar->SetBevelOuter(bvNone);
  bar->SetAlign(alTop);
  auto* label = new TPanel(FWindow.get());
  label->SetParent(bar);
  label->SetBevelOuter(bvNone);
  label->SetCaption(Label);
  label->SetBounds(2, 4, kLabelWidth, 22);
  Edit = new TEdit(FWindow.get());
  Edit->SetParent(bar);
  Edit->SetBounds(kLabelWidth + 4, 4, kEditWidth, 22);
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
  if (form != FShownForm.Get()) {
    // A form read from a file replaces the one shown: show the new one in its place.
    FSurface->SetForm(form);
    FShownForm = form;
    if (FWindow->GetVisible()) FSurface->ShowForm();
  }
  TComponent* selection = FHost.Selection();
  FSurface->SetSelection(selection);
  if (FProperties->GetInstance() != selection)
    FProperties->SetInstance(selection);
  else
    FProperties->Refresh();
}

void TDesignerWindow::FormClicked(TComponent* Hit, int X, int Y)
{
  const TClassInfo* dropClass = FHost.GetDropClass();
  if (!dropClass) {
    FHost.Select(Hit);
    return;
  }
  try {
    TComponent* c = FHost.Drop(*dropClass, X, Y);
    Report("Dropped " + c->GetName() + ": " + c->ClassName());
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
  }
  // As after every drop, the next click selects again.
  FHost.SetDropClass(nullptr);
  FPalette->SetSelected(nullptr);
}

bool TDesignerWindow::LoadPackage(const String& Path)
{
  try {
    const String name = FHost.Packages().Load(Path);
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
  try {
    FHost.Packages().Unload(package);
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
  try {
    FHost.LoadFromFile(FileName);
    FFormPath->SetText(FileName);
    Report("Opened " + FileName);
    return true;
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
}

bool TDesignerWindow::SaveForm(const String& FileName)
{
  try {
    if (FileName.empty()) throw EFCreateError("Name the form file to save to first");
    FHost.SaveToFile(FileName);
    FFormPath->SetText(FileName);
    Report("Saved " + FileName);
    return true;
  } catch (const std::exception& e) {
    Fail(ExceptionMessage(e));
    return false;
  }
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
  FOpenDialog->SetFilter("Form files (*.dfm)|*.dfm|All files|*");
  FOpenDialog->SetFileName(FFormPath->GetText());
  if (!FOpenDialog->Execute()) return false;
  return OpenForm(FOpenDialog->GetFileName());
}

String TDesignerWindow::Status() const { return FStatus->GetCaption(); }

void TDesignerWindow::Report(const String& Text) { FStatus->SetCaption(Text); }

void TDesignerWindow::Fail(const String& Text)
{
  Report(Text);
  Application->ShowMessageBox(Text);
}

void TDesignerWindow::Run()
{
  Application->SetMainForm(FWindow.get());
  FWindow->Show();
  if (TForm* form = FHost.Form()) form->SetBounds(FWindow->GetLeft() + FWindow->GetWidth() + 16, FWindow->GetTop(),
                                                 form->GetWidth(), form->GetHeight());
  FSurface->ShowForm();
  Application->Run();
  Application->SetMainForm(nullptr);
}
