// The form reader: a parsed form file applied to components.
#include "formfile.h"

#include <optional>
#include <utility>

#include "files.h"
#include "formfile_p.h"
#include "typinfo.h"

using namespace formfile_detail;

namespace {

String Title(const TFormObject& Node) { return Node.Name.empty() ? Node.ClassName : Node.Name; }
String Title(const TComponent& C) { return C.GetName().empty() ? C.ClassName() : C.GetName(); }

// Applies a parsed form to a root component. A failed read takes back what it did: the
// components it created are freed and the properties of those it found (the root, and
// the components an ancestor made) get their previous values again, so the caller's
// form is left as it was.
class TFormReader {
public:
  TFormReader(TComponent* Root, const String& Source, TFormFormat Format, const TFormReadOptions& Options)
      : FRoot(Root), FSource(Source), FFormat(Format), FOptions(Options)
  {}

  void Read(const TFormObject& Tree)
  {
    try {
      if (!SameText(Tree.ClassName, FRoot->ClassName())) {
        if (!FOptions.RootClass || !FRoot->InheritsFrom(*FOptions.RootClass))
          Fail(Tree.Line, "Expected an object of class " + FRoot->ClassName() + " but found " + Tree.ClassName);
        FForeignRoot = true;
      }
      FFound.emplace_back(FRoot);
      StartLoading(FRoot);
      if (!Tree.Name.empty() && Tree.Name != FRoot->GetName()) {
        const String old = FRoot->GetName();
        Guard(Tree.Line, [&] { FRoot->SetName(Tree.Name); });
        FOldName = old;
        FNameChanged = true;
      }
      TKeptFormData& kept = NewKept(FRoot, Tree, 0);
      if (FForeignRoot) kept.ClassName = Tree.ClassName;
      ReadObject(Tree, FRoot, kept);
    } catch (...) {
      Rollback();
      throw;
    }
    // Loaded may rely on any other component's values, so it runs only once all are read,
    // and with nothing marked as loading any more.
    for (const auto& c : FRead)
      if (TComponent* p = c.Get()) p->SetLoading(false);
    try {
      // A Loaded handler may free another component of the form: look each one up again.
      for (const auto& c : FRead)
        if (TComponent* p = c.Get()) p->Loaded();
    } catch (...) {
      // The error is the component's own (a missing file, say): it goes on as it is.
      Rollback();
      throw;
    }
    InstallKept();
  }

private:
  struct TUndo {
    TWeakRef<TComponent> Component;
    std::vector<const TPropInfo*> Path; // Object properties from the component, then the property
    TValue Value;
    TNotifyEvent Event;
  };

  [[noreturn]] void Fail(int Line, const String& What) const { ThrowReadError(FSource, FFormat, Line, What); }

  // Component code reports bad values with its own exceptions; they get the place in the file.
  template <class F>
  void Guard(int Line, F&& Action)
  {
    try {
      Action();
    } catch (const Exception& e) {
      Fail(Line, e.Message());
    }
  }

  // An error the caller's OnError may let go; false when it did not.
  bool Skip(TFormSkipKind Kind, int Line, const String& Object, const String& Name, const String& What)
  {
    TFormSkip s;
    s.Kind = Kind;
    s.SourceName = FSource;
    s.Format = FFormat;
    s.Line = Line;
    s.Object = Object;
    s.Name = Name;
    s.Message = ErrorText(FSource, FFormat, Line, What);
    bool handled = false;
    if (FOptions.OnError) FOptions.OnError(s, handled);
    if (!handled) throw EReadError(s.Message);
    return true;
  }

  void StartLoading(TComponent* C)
  {
    C->SetLoading(true);
    FRead.emplace_back(C);
  }

  TKeptFormData& NewKept(TComponent* C, const TFormObject& Node, std::size_t Place)
  {
    if (!FOptions.KeepFormData) {
      // Filled as if kept, and thrown away.
      FScratch = TKeptFormData();
      return FScratch;
    }
    auto kept = std::make_unique<TKeptFormData>();
    kept->Kind = Node.Kind;
    kept->ChildPos = Node.ChildPos;
    kept->Place = Place;
    TKeptFormData& k = *kept;
    FKept.emplace_back(TWeakRef<TComponent>(C), std::move(kept));
    FNodes.push_back(&Node.Properties);
    return k;
  }

  bool Found(const TComponent* C) const
  {
    for (const auto& f : FFound)
      if (f.Get() == C) return true;
    return false;
  }

  void ReadObject(const TFormObject& Node, TComponent* C, TKeptFormData& Kept)
  {
    for (const auto& p : Node.Properties) {
      Kept.PropertyOrder.push_back(p.Name);
      ReadProperty(p, C, Kept);
    }
    for (std::size_t place = 0; place < Node.Children.size(); ++place) {
      const TFormObject& child = Node.Children[place];
      TComponent* c = ChildFor(child, C);
      if (!c) {
        Kept.Objects.push_back({place, child});
        continue;
      }
      ReadObject(child, c, NewKept(c, child, place));
    }
  }

  // The component a nested object is read into: the one an ancestor made for an
  // inherited object, else a new one; nullptr for a skipped object of an unknown class.
  TComponent* ChildFor(const TFormObject& Node, TComponent* Parent)
  {
    if (Node.Kind != TFormObjectKind::Object && !Node.Name.empty()) {
      TComponent* existing = FRoot->FindComponent(Node.Name);
      if (existing && !Created(existing)) {
        const TClassInfo* cls = FindClass(Node.ClassName);
        if (!SameText(existing->ClassName(), Node.ClassName) && !(cls && existing->InheritsFrom(*cls)))
          Fail(Node.Line, "Component " + Node.Name + " is a " + existing->ClassName() + ", not a " + Node.ClassName);
        FFound.emplace_back(existing);
        StartLoading(existing);
        return existing;
      }
    }
    const TClassInfo* cls = FindClass(Node.ClassName);
    if (!cls) {
      Skip(TFormSkipKind::UnknownClass, Node.Line, Title(Node), Node.ClassName,
           "Class " + Node.ClassName + " not found");
      return nullptr;
    }
    if (!cls->CanCreate()) Fail(Node.Line, "Class " + Node.ClassName + " cannot be created from a form file");
    TComponent* c = nullptr;
    Guard(Node.Line, [&] { c = cls->Create(FRoot); });
    if (!c) Fail(Node.Line, "Class " + Node.ClassName + " created no component");
    FCreated.emplace_back(c);
    StartLoading(c);
    try {
      if (!Node.Name.empty()) c->SetName(Node.Name);
      c->SetParentComponent(Parent);
    } catch (const Exception& e) {
      // A control on one that holds none (as other libraries allow), a name taken:
      // forgiven, the object is kept as read.
      Skip(TFormSkipKind::Misplaced, Node.Line, Title(Node), Node.ClassName, e.Message());
      delete c;
      return nullptr;
    }
    return c;
  }

  bool Created(const TComponent* C) const
  {
    for (const auto& c : FCreated)
      if (c.Get() == C) return true;
    return false;
  }

  void ReadProperty(const TFormProperty& Prop, TComponent* C, TKeptFormData& Kept)
  {
    const bool undo = Found(C);
    const String& name = Prop.Name;
    // Most names have no dots: those are looked up as they stand.
    const std::vector<String> parts = name.find('.') == String::npos ? std::vector<String>() : SplitString(name, '.');
    const std::size_t count = parts.empty() ? 1 : parts.size();
    const auto part = [&](std::size_t i) -> const String& { return parts.empty() ? name : parts[i]; };
    // Only an error message needs it.
    const auto where = [&] { return " (in " + Title(*C) + "." + name + ")"; };
    std::vector<const TPropInfo*> path;
    TPersistent* target = C;
    const TPropInfo* p = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      p = target->ClassInfo().FindProperty(part(i));
      if (!p) {
        if (count == 1) {
          if (const TKeptPropInfo* k = C->ClassInfo().FindKept(name)) {
            if (!k->Accepts(Prop.Value))
              Skip(TFormSkipKind::InvalidValue, Prop.Line, Title(*C), name,
                   "Invalid property value " + FormValueText(Prop.Value) + " for " + name + ": " + k->Expected +
                       " expected");
            Kept.Properties.push_back({Kept.PropertyOrder.size() - 1, Prop});
            return;
          }
        }
        Skip(TFormSkipKind::UnknownProperty, Prop.Line, Title(*C), name,
             "Unknown property '" + part(i) + "' of " + target->ClassName() + where());
        Kept.Properties.push_back({Kept.PropertyOrder.size() - 1, Prop});
        return;
      }
      if (undo) path.push_back(p);
      if (i + 1 == count) break;
      if (p->Kind != TPropKind::Object || !p->GetObject)
        Fail(Prop.Line,
             "Property '" + String(p->Name) + "' of " + target->ClassName() + " has no sub-properties" + where());
      TPersistent* sub = p->GetObject(*target);
      if (!sub)
        Fail(Prop.Line, "Property '" + String(p->Name) + "' of " + target->ClassName() + " holds no object" + where());
      target = sub;
    }
    if (p->Kind == TPropKind::Object)
      Fail(Prop.Line, "Property '" + name + "' is an object: give its properties (" + name + ".Name = ...)");

    if (p->Kind == TPropKind::Event) {
      if (Prop.Value.Type != TValue::Kind::Ident) {
        KeepInvalid(Prop, C, Kept,
                    "Event " + name + " expects the name of a method of " + FRoot->ClassName() + ", not " +
                        FormValueText(Prop.Value));
        return;
      }
      const String& method = Prop.Value.Str();
      if (!p->SetEvent) Fail(Prop.Line, "Property '" + name + "' cannot be set");
      const TMethodInfo* m = FRoot->ClassInfo().FindMethod(method);
      TNotifyEvent event;
      if (m && m->Bind) {
        event = m->Bind(*FRoot);
      } else {
        // A form read as another class has none of its own class's methods: its events
        // keep the names they are bound to, without a handler to run.
        if (!FForeignRoot)
          Skip(TFormSkipKind::UnknownMethod, Prop.Line, Title(*C), method,
               "Unknown method '" + method + "' of " + FRoot->ClassName() + " for event " + name + where());
        event = TNotifyEvent(method, {});
      }
      if (undo && p->GetEvent) FUndo.push_back({C, std::move(path), {}, p->GetEvent(*target)});
      Guard(Prop.Line, [&] { p->SetEvent(*target, event); });
      return;
    }

    if (!p->Set) Fail(Prop.Line, "Property '" + name + "' cannot be set");
    if (undo && p->Get) FUndo.push_back({C, std::move(path), p->Get(*target), {}});
    try {
      p->Set(*target, Prop.Value);
    } catch (const Exception& e) {
      KeepInvalid(Prop, C, Kept, e.Message());
    }
  }

  // A value the property does not take: an error, or in a forgiving read kept as read
  // while the component keeps its own value.
  void KeepInvalid(const TFormProperty& Prop, TComponent* C, TKeptFormData& Kept, const String& What)
  {
    Skip(TFormSkipKind::InvalidValue, Prop.Line, Title(*C), Prop.Name, What);
    Kept.Properties.push_back({Kept.PropertyOrder.size() - 1, Prop});
    Kept.Invalid.emplace_back(Prop.Name, TValue());
  }


  // Records what the StoredAsRead properties missing from the file hold now and the
  // integers that read back otherwise than the file gave them, and gives each component
  // its kept data (with the order of its properties in the file, which the writer
  // keeps).
  void InstallKept()
  {
    for (std::size_t i = 0; i < FKept.size(); ++i) {
      TComponent* c = FKept[i].first.Get();
      std::unique_ptr<TKeptFormData>& kept = FKept[i].second;
      if (!c) continue;
      for (auto& [name, value] : kept->Invalid)
        if (std::optional<TValue> v = PropertyValue(*c, name)) value = std::move(*v);
      for (const TPropInfo& p : c->ClassInfo().Properties()) {
        if (!p.Get || p.Kind == TPropKind::Object || p.Kind == TPropKind::Event) continue;
        // The last one counts when a file gives a property twice.
        const TFormProperty* inFile = nullptr;
        for (const TFormProperty& f : *FNodes[i])
          if (SameText(f.Name, p.Name)) inFile = &f;
        if (!inFile) {
          if (p.StoredAsRead) kept->Absent.emplace_back(p.Name, p.Get(*c));
          continue;
        }
        if (inFile->Value.Type != TValue::Kind::Integer) continue;
        TValue now = p.Get(*c);
        if (now.Type == TValue::Kind::Integer && now != inFile->Value)
          kept->AsRead.push_back({String(p.Name), inFile->Value, std::move(now)});
      }
      c->SetKeptFormData(std::move(kept));
    }
  }

  // Best effort: a value read back from a property is normally one it accepts again.
  void Rollback() noexcept
  {
    for (const auto& c : FRead)
      if (TComponent* p = c.Get()) p->SetLoading(false);
    // Last created first: a component never outlives one created after it inside it.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
      if (TComponent* c = it->Get()) delete c;
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) {
      try {
        TPersistent* target = it->Component.Get();
        for (std::size_t i = 0; target && i + 1 < it->Path.size(); ++i) target = it->Path[i]->GetObject(*target);
        if (!target) continue;
        const TPropInfo* p = it->Path.back();
        if (p->Kind == TPropKind::Event)
          p->SetEvent(*target, it->Event);
        else
          p->Set(*target, it->Value);
      } catch (...) {
      }
    }
    if (FNameChanged && FRootRef.Get()) {
      try {
        FRoot->SetName(FOldName);
      } catch (...) {
      }
    }
  }

  TComponent* FRoot;
  TWeakRef<TComponent> FRootRef{FRoot};
  const String& FSource;
  TFormFormat FFormat;
  const TFormReadOptions& FOptions;
  bool FForeignRoot = false;
  std::vector<TWeakRef<TComponent>> FRead;    // root first, in the order read
  std::vector<TWeakRef<TComponent>> FCreated; // in the order created
  std::vector<TWeakRef<TComponent>> FFound;   // the root and the inherited components found
  std::vector<std::pair<TWeakRef<TComponent>, std::unique_ptr<TKeptFormData>>> FKept;
  std::vector<const std::vector<TFormProperty>*> FNodes; // the properties read for each of FKept
  std::vector<TUndo> FUndo;
  TKeptFormData FScratch; // what is kept when nothing is to be kept
  String FOldName;
  bool FNameChanged = false;
};

} // namespace

TFormReadOptions ForgivingRead(std::vector<TFormSkip>& Report, const TClassInfo* RootClass)
{
  TFormReadOptions o;
  o.OnError = [&Report](const TFormSkip& Skip, bool& Handled) {
    Report.push_back(Skip);
    Handled = true;
  };
  o.RootClass = RootClass;
  o.KeepFormData = true;
  return o;
}

namespace {

// The root keeps the file it was read from, with the tree it writes now.
void KeepFile(TComponent& Root, const String& Data, const String& SourceName, const TFormReadOptions& Options,
              const TFormFileInfo& Info, TFormObject Tree)
{
  TKeptFormData* kept = Root.KeptFormData();
  if (!kept) return;
  auto file = std::make_shared<TFormFile>();
  try {
    file->Written = WriteComponentTree(Root);
  } catch (const Exception&) {
    return; // a form that cannot be written has nothing to write back into
  }
  file->Data = Data;
  file->SourceName = SourceName;
  file->CodePage = Options.CodePage;
  file->Info = Info;
  file->Tree = std::move(Tree);
  kept->File = std::move(file);
}

} // namespace

void ReadComponent(const String& Data, TComponent* Root, const String& SourceName, const TFormReadOptions& Options)
{
  if (!Root)
    throw EReadError("No component to read " + (SourceName.empty() ? String("the form") : SourceName) + " into");
  TFormFileInfo info;
  TFormObject tree = ParseForm(Data, SourceName, Options.CodePage, &info);
  TFormReader(Root, SourceName, info.Format, Options).Read(tree);
  if (Options.KeepFormData) KeepFile(*Root, Data, SourceName, Options, info, std::move(tree));
}

void ReadComponentFile(const String& FileName, TComponent* Root, const TFormReadOptions& Options)
{
  ReadComponent(ReadWholeFile(FileName), Root, FileName, Options);
}

TComponent* CreateComponentFromText(const String& Data, TComponent* Owner, const String& SourceName,
                                    const TFormReadOptions& Options)
{
  TFormFileInfo info;
  TFormObject tree = ParseForm(Data, SourceName, Options.CodePage, &info);
  const TFormFormat format = info.Format;
  const TClassInfo* cls = FindClass(tree.ClassName);
  if (!cls) cls = Options.RootClass;
  if (!cls) ThrowReadError(SourceName, format, tree.Line, "Class " + tree.ClassName + " not found");
  if (!cls->CanCreate())
    ThrowReadError(SourceName, format, tree.Line, "Class " + cls->Name() + " cannot be created from a form file");
  TComponent* root = nullptr;
  try {
    root = cls->Create(Owner);
  } catch (const Exception& e) {
    ThrowReadError(SourceName, format, tree.Line, e.Message());
  }
  if (!root) ThrowReadError(SourceName, format, tree.Line, "Class " + cls->Name() + " created no component");
  TWeakRef<TComponent> alive(root);
  try {
    TFormReader(root, SourceName, format, Options).Read(tree);
  } catch (...) {
    if (TComponent* r = alive.Get()) delete r;
    throw;
  }
  if (Options.KeepFormData) KeepFile(*root, Data, SourceName, Options, info, std::move(tree));
  return root;
}
