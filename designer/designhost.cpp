#include "designhost.h"

#include <algorithm>
#include <filesystem>

#include "files.h"
#include "formfile.h"
#include "typinfo.h"

TDesignHost::TDesignHost() : FForm(NewForm())
{
  FPackages.BeforeUnload = [this](const String&, const std::vector<const TClassInfo*>& Classes) {
    FreeComponentsOf(Classes);
  };
  FCurrent = FSaved = FormText();
}

TDesignHost::~TDesignHost()
{
  FSelection.Reset();
  FAlsoSelected.clear();
  FForm.reset();
  FPackages.BeforeUnload = nullptr;
  FPackages.UnloadAll();
}

std::unique_ptr<TForm> TDesignHost::NewForm() const
{
  auto form = std::make_unique<TForm>(nullptr);
  // Before anything is made on it: components take design mode from their owner as
  // they are constructed.
  form->SetDesigning(true);
  form->SetName("Form1");
  form->SetCaption("Form1");
  return form;
}

TComponent* TDesignHost::Drop(const TClassInfo& Class, int X, int Y)
{
  return DropOn(Class, FForm.get(), X, Y, 0, 0);
}

TComponent* TDesignHost::DropOn(const TClassInfo& Class, TComponent* Container, int X, int Y, int Width, int Height)
{
  if (!IsDesignContainer(Container, FForm.get())) Container = FForm.get();
  const TPaletteEntry* entry = TComponentPalette::Instance().Find(Class.Name());
  if (!entry || entry->Class != &Class)
    throw EComponentError("Class " + Class.Name() + " is not on the component palette");
  TComponent* c = Class.Create(FForm.get());
  if (!c) throw EComponentError("Class " + Class.Name() + " created no component");
  // "THerald" -> Herald1, Herald2, ...
  String base = Class.Name();
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  int n = 1;
  while (FForm->FindComponent(base + IntToStr(n))) ++n;
  c->SetName(base + IntToStr(n));
  if (c->InheritsFrom(TControl::StaticClassInfo())) {
    auto* control = static_cast<TControl*>(c);
    control->SetParent(static_cast<TWinControl*>(Container));
    // An aligned control docks wherever it is put; the rest go where the click was.
    control->SetBounds(X, Y, Width > 0 ? Width : control->GetWidth(), Height > 0 ? Height : control->GetHeight());
  } else {
    // One that does not show sits on the form itself: its place is in the form's client
    // area, not in the panel's it was dropped on.
    for (TControl* up = static_cast<TControl*>(Container); up && up != FForm.get(); up = up->GetParent()) {
      X += up->GetLeft();
      Y += up->GetTop();
    }
    c->SetDesignLeft(X);
    c->SetDesignTop(Y);
  }
  FSelection = c;
  FAlsoSelected.clear();
  Commit("Drop " + c->GetName());
  return c;
}

TComponent* TDesignHost::Drop(const String& ClassName, int X, int Y)
{
  const TPaletteEntry* entry = TComponentPalette::Instance().Find(ClassName);
  if (!entry) throw EComponentError("Class " + ClassName + " is not on the component palette");
  return Drop(*entry->Class, X, Y);
}

void TDesignHost::Select(TComponent* Component)
{
  if (Component == FSelection.Get() && FAlsoSelected.empty()) return;
  FSelection = Component;
  FAlsoSelected.clear();
  Changed();
}

std::vector<TComponent*> TDesignHost::SelectedComponents() const
{
  std::vector<TComponent*> out;
  if (TComponent* c = FSelection.Get()) out.push_back(c);
  for (const auto& c : FAlsoSelected)
    if (c && c.Get() != FSelection.Get()) out.push_back(c.Get());
  return out;
}

void TDesignHost::SelectComponents(const std::vector<TComponent*>& Components)
{
  FSelection = Components.empty() ? FForm.get() : Components.front();
  FAlsoSelected.clear();
  for (std::size_t i = 1; i < Components.size(); ++i)
    if (Components[i] && Components[i] != FForm.get()) FAlsoSelected.emplace_back(Components[i]);
  Changed();
}

void TDesignHost::DeleteSelection(const String& What)
{
  std::vector<TWeakRef<TComponent>> doomed;
  for (TComponent* c : SelectedComponents())
    if (c != FForm.get()) doomed.emplace_back(c);
  if (doomed.empty()) return;
  const String names = SelectionName();
  FSelection = FForm.get();
  FAlsoSelected.clear();
  // One may sit on another and go with it: each is looked at once the one before it
  // is gone.
  for (const auto& c : doomed) delete c.Get();
  Record(What + " " + (doomed.size() == 1 ? names : IntToStr(static_cast<std::int64_t>(doomed.size())) + " components"),
         names);
}

void TDesignHost::ReplaceFormText(const String& What, const String& Text, const std::vector<String>& Select)
{
  const String before = SelectionName();
  RestoreForm(Text);
  String names;
  for (const String& n : Select) names += (names.empty() ? "" : ",") + n;
  SelectByName(names);
  Record(What, before);
}

int TDesignHost::ComponentCount() const { return FForm->ComponentCount(); }

String TDesignHost::DisplayName() const
{
  if (FFileName.empty()) return "Untitled";
  return std::filesystem::path(FFileName).filename().string();
}

// Compares contents, so undoing back to the saved state makes the form unmodified again. An edit
// counts only once it is committed, since FCurrent is the text as of the last step.
bool TDesignHost::IsModified() const { return FCurrent != FSaved; }

String TDesignHost::LoadPackage(const String& Path)
{
  const String name = FPackages.Load(Path);
  // Its classes may be those of objects the form kept without components.
  if (!Placeholders().empty()) Reread();
  RebaseFile();
  Changed();
  return name;
}

void TDesignHost::UnloadPackage(const String& Name)
{
  const String text = FormText();
  // The file's own contents as the form's text is now: read again once the package is
  // gone, they give the tree the form is then compared with, so that the package's
  // components kept as objects are no change.
  String fileText;
  if (FFile) {
    try {
      std::vector<String> skipped;
      fileText = WriteComponentText(*ReadForm(FFile->Data, FFile->SourceName, skipped));
    } catch (const Exception&) {
    }
  }
  // The package's components are freed with their code (BeforeUnload); read again,
  // the form keeps them as objects of classes it does not know.
  FPackages.Unload(Name);
  if (FormText() != text) {
    const String selected = SelectionName();
    ReplaceForm(text, DisplayName(), false);
    SelectByName(selected);
  }
  if (FFile && !fileText.empty()) {
    try {
      std::vector<String> skipped;
      FFile = KeepFormFile(FFile->Data, FFile->SourceName, FCodePage,
                           WriteComponentTree(*ReadForm(fileText, FFile->SourceName, skipped)));
    } catch (const Exception&) {
    }
  }
  Changed();
}

void TDesignHost::Reread()
{
  const String selected = SelectionName();
  ReplaceForm(FormText(), DisplayName(), false);
  SelectByName(selected);
}

std::vector<TDesignPlaceholder> TDesignHost::Placeholders() const
{
  std::vector<TDesignPlaceholder> out;
  auto add = [&](const TComponent& C, TComponent* Parent) {
    const TKeptFormData* kept = C.KeptFormData();
    if (!kept) return;
    for (const TKeptObject& k : kept->Objects) {
      TDesignPlaceholder ph;
      ph.Parent = Parent;
      ph.Caption = (k.Object.Name.empty() ? String() : k.Object.Name + ": ") + k.Object.ClassName;
      for (const TFormProperty& prop : k.Object.Properties) {
        if (prop.Value.Type != TValue::Kind::Integer) continue;
        const int v = static_cast<int>(prop.Value.Int());
        if (prop.Name == "Left") ph.Left = v;
        if (prop.Name == "Top") ph.Top = v;
        if (prop.Name == "Width") ph.Width = v;
        if (prop.Name == "Height") ph.Height = v;
      }
      out.push_back(ph);
    }
  };
  add(*FForm, nullptr);
  for (int i = 0; i < FForm->ComponentCount(); ++i) add(*FForm->Components(i), FForm->Components(i));
  return out;
}

void TDesignHost::New()
{
  std::unique_ptr<TForm> form = NewForm();
  FSelection = form.get();
  FAlsoSelected.clear();
  FForm = std::move(form);
  FFileName.clear();
  FFile.reset();
  FSkipReport.clear();
  FFormat = TFormFormat::Text;
  FSteps.clear();
  FUndone = 0;
  FCurrent = FSaved = FormText();
  Changed();
}

String TDesignHost::FormText() const { return WriteComponentText(*FForm); }

String TDesignHost::FileData() const { return FFile ? WriteFormInto(*FFile, WriteComponentTree(*FForm)) : FCurrent; }

void TDesignHost::SaveToFile(const String& FileName)
{
  // What is saved is a step of its own, if anything changed since the last one.
  Commit("Change");
  const String data = FileData();
  SaveFileAtomically(FileName, data);
  // The next save writes into what this one wrote.
  FFile = KeepFormFile(data, FileName, FCodePage, WriteComponentTree(*FForm));
  FFileName = FileName;
  FSaved = FCurrent;
  Changed();
}

void TDesignHost::LoadFromFile(const String& FileName)
{
  LoadFromText(ReadWholeFile(FileName), FileName);
  FFileName = FileName;
  Changed();
}

void TDesignHost::LoadFromText(const String& Data, const String& SourceName)
{
  ReplaceForm(Data, SourceName, true);
  FFile = FForm->KeptFormData() ? FForm->KeptFormData()->File : nullptr;
  FFormat = FormFormatOf(Data);
  FFileName.clear();
  FSteps.clear();
  FUndone = 0;
  FCurrent = FSaved = FormText();
  Changed();
}

std::unique_ptr<TForm> TDesignHost::ReadForm(const String& Data, const String& SourceName,
                                             std::vector<String>& Skipped) const
{
  std::unique_ptr<TForm> form = NewForm();
  ReadInto(Data, SourceName, *form, Skipped);
  return form;
}

void TDesignHost::ReadInto(const String& Data, const String& SourceName, TForm& Form,
                           std::vector<String>& Skipped) const
{
  TFormReadOptions options;
  options.RootClass = &TForm::StaticClassInfo();
  options.KeepFormData = true;
  options.CodePage = FCodePage;
  options.OnError = [&](const TFormSkip& Skip, bool& Handled) {
    Handled = true;
    // A handler without code to bind keeps its name: that is what designing a form
    // is, and nothing is lost.
    if (Skip.Kind != TFormSkipKind::UnknownMethod) Skipped.push_back(Skip.Message);
  };
  ReadComponent(Data, &Form, SourceName, options);
}

void TDesignHost::RebaseFile()
{
  if (!FFile) return;
  // What the file's own contents write as with the classes there are now: objects kept
  // for want of a class and components of a class that came are no change of the form.
  try {
    std::vector<String> skipped;
    const std::unique_ptr<TForm> form = ReadForm(FFile->Data, FFile->SourceName, skipped);
    if (const TKeptFormData* kept = form->KeptFormData())
      if (kept->File) FFile = kept->File;
  } catch (const Exception&) {
    // It read before: the form stays as it is, written into the file as before.
  }
}

namespace {

// Every published value of From that differs in To, nested objects (the font) value by
// value, events by the names of their handlers.
void CopyProperties(TPersistent& From, TPersistent& To)
{
  for (const TPropInfo& p : From.ClassInfo().Properties()) {
    if (p.Kind == TPropKind::Object) {
      TPersistent* from = p.GetObject ? p.GetObject(From) : nullptr;
      TPersistent* to = p.GetObject ? p.GetObject(To) : nullptr;
      if (from && to && &from->ClassInfo() == &to->ClassInfo()) CopyProperties(*from, *to);
    } else if (p.Kind == TPropKind::Event) {
      if (p.GetEvent && p.SetEvent) p.SetEvent(To, p.GetEvent(From));
    } else if (p.Get && p.Set) {
      // Only what differs: a setter may change another property too (ShowHint takes
      // ParentShowHint off).
      const TValue value = p.Get(From);
      if (p.Get(To) != value) p.Set(To, value);
    }
  }
}

} // namespace

void TDesignHost::RestoreForm(const String& Data)
{
  std::vector<String> skipped;
  std::unique_ptr<TForm> read = ReadForm(Data, DisplayName(), skipped);
  // Read once aside, so that an error changes nothing, then into the shown form: a
  // new form would be a new window, which the window system places anew (Wayland's
  // compositors do) and activates. An undo changes the form in place.
  if (&read->ClassInfo() != &FForm->ClassInfo()) {
    FSelection = read.get();
    FForm = std::move(read);
    return;
  }
  read.reset();
  TForm& form = *FForm;
  FSelection = &form;
  while (form.ComponentCount() > 0) delete form.Components(form.ComponentCount() - 1);
  form.SetKeptFormData(nullptr);
  // Back to the creation values first: what Data does not hold is at its default.
  CopyProperties(*NewForm(), form);
  ReadInto(Data, DisplayName(), form, skipped);
}

void TDesignHost::ReplaceForm(const String& Data, const String& SourceName, bool Report)
{
  std::vector<String> skipped;
  std::unique_ptr<TForm> form = ReadForm(Data, SourceName, skipped);
  if (Report) FSkipReport = std::move(skipped);
  FSelection = form.get();
  FAlsoSelected.clear();
  FForm = std::move(form);
}

// ---- History ----------------------------------------------------------------------

String TDesignHost::SelectionName() const
{
  String names;
  for (const TComponent* c : SelectedComponents())
    if (c != FForm.get()) names += (names.empty() ? "" : ",") + c->GetName();
  return names;
}

void TDesignHost::SelectByName(const String& Name)
{
  std::vector<TComponent*> found;
  for (std::size_t at = 0; at < Name.size();) {
    const std::size_t comma = std::min(Name.find(',', at), Name.size());
    if (TComponent* c = FForm->FindComponent(Name.substr(at, comma - at))) found.push_back(c);
    at = comma + 1;
  }
  FSelection = found.empty() ? FForm.get() : found.front();
  FAlsoSelected.assign(found.begin() + (found.empty() ? 0 : 1), found.end());
}

bool TDesignHost::Commit(const String& What, bool Merge) { return Record(What, SelectionName(), Merge); }

void TDesignHost::Revert()
{
  if (FCurrent == FSaved) return;
  const String selected = SelectionName();
  ReplaceForm(FSaved, DisplayName(), false);
  SelectByName(selected);
  Record("Discard changes", selected);
}

bool TDesignHost::Record(const String& What, const String& Subject, bool Merge)
{
  const String now = FormText();
  if (now == FCurrent) {
    Changed();
    return false;
  }
  FSteps.resize(FSteps.size() - FUndone);
  FUndone = 0;
  if (Merge && !FSteps.empty() && FSteps.back().What == What) {
    FSteps.back().After = now;
    FSteps.back().SelectedAfter = SelectionName();
    FCurrent = now;
    Changed();
    return true;
  }
  // Undone, the step shows what it changed; made again, what was selected after it.
  FSteps.push_back(TStep{What, FCurrent, now, Subject, SelectionName()});
  FCurrent = now;
  Changed();
  return true;
}

String TDesignHost::UndoName() const { return CanUndo() ? FSteps[FSteps.size() - FUndone - 1].What : String(); }

String TDesignHost::RedoName() const { return CanRedo() ? FSteps[FSteps.size() - FUndone].What : String(); }

void TDesignHost::Undo()
{
  if (!CanUndo()) return;
  const TStep& step = FSteps[FSteps.size() - FUndone - 1];
  RestoreForm(step.Before);
  ++FUndone;
  FCurrent = step.Before;
  SelectByName(step.SelectedBefore);
  Changed();
}

void TDesignHost::Redo()
{
  if (!CanRedo()) return;
  const TStep& step = FSteps[FSteps.size() - FUndone];
  RestoreForm(step.After);
  --FUndone;
  FCurrent = step.After;
  SelectByName(step.SelectedAfter);
  Changed();
}

void TDesignHost::FreeComponentsOf(const std::vector<const TClassInfo*>& Classes)
{
  // The chosen drop class would otherwise point into a library that is about to go.
  for (const TClassInfo* cls : Classes)
    if (FDropClass == cls) FDropClass = nullptr;
  auto ofThose = [&](const TComponent* c) {
    for (const TClassInfo* cls : Classes)
      if (c->InheritsFrom(*cls)) return true;
    return false;
  };
  // Freeing one component frees what it owns, so look the list up afresh each time.
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < FForm->ComponentCount(); ++i) {
      TComponent* c = FForm->Components(i);
      if (ofThose(c)) {
        delete c;
        again = true;
        break;
      }
    }
  }
  Changed();
}

void TDesignHost::Changed()
{
  if (OnChange) OnChange();
}
