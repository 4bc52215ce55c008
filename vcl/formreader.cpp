#include "formfile.h"

#include <utility>

#include "formparser_p.h"
#include "typinfo.h"

using namespace formfile_detail;

namespace {

// Applies a parsed form to a root component. A failed read takes back what it did: the
// components it created are freed and the root's own properties and name get their
// previous values again, so the caller's form is left as it was.
class TFormReader {
public:
  TFormReader(TComponent* Root, const String& Source) : FRoot(Root), FSource(Source) {}

  void Read(const TFormObject& Tree)
  {
    try {
      if (!SameText(Tree.ClassName, FRoot->ClassName()))
        Fail(Tree.Line, "Expected an object of class " + FRoot->ClassName() + " but found " + Tree.ClassName);
      StartLoading(FRoot);
      if (!Tree.Name.empty() && Tree.Name != FRoot->GetName()) {
        const String old = FRoot->GetName();
        Guard(Tree.Line, [&] { FRoot->SetName(Tree.Name); });
        FOldName = old;
        FNameChanged = true;
      }
      ReadObject(Tree, FRoot);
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
  }

private:
  struct TUndo {
    std::vector<const TPropInfo*> Path; // Object properties from the root, then the property
    TValue Value;
    TNotifyEvent Event;
  };

  [[noreturn]] void Fail(int Line, const String& What) const { ThrowReadError(FSource, Line, What); }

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

  void StartLoading(TComponent* C)
  {
    C->SetLoading(true);
    FRead.emplace_back(C);
  }

  void ReadObject(const TFormObject& Node, TComponent* C)
  {
    for (const auto& p : Node.Properties) ReadProperty(p, C);
    for (const auto& child : Node.Children) ReadObject(child, CreateChild(child, C));
  }

  TComponent* CreateChild(const TFormObject& Node, TComponent* Parent)
  {
    const TClassInfo* cls = FindClass(Node.ClassName);
    if (!cls) Fail(Node.Line, "Class " + Node.ClassName + " not found");
    if (!cls->CanCreate()) Fail(Node.Line, "Class " + Node.ClassName + " cannot be created from a form file");
    TComponent* c = nullptr;
    Guard(Node.Line, [&] { c = cls->Create(FRoot); });
    if (!c) Fail(Node.Line, "Class " + Node.ClassName + " created no component");
    FCreated.emplace_back(c);
    StartLoading(c);
    Guard(Node.Line, [&] {
      if (!Node.Name.empty()) c->SetName(Node.Name);
      c->SetParentComponent(Parent);
    });
    return c;
  }

  void ReadProperty(const TFormProperty& Prop, TComponent* C)
  {
    const bool undo = C == FRoot;
    std::vector<const TPropInfo*> path;
    TPersistent* target = C;
    const TPropInfo* p = nullptr;
    for (std::size_t i = 0; i < Prop.Path.size(); ++i) {
      p = target->ClassInfo().FindProperty(Prop.Path[i]);
      if (!p) Fail(Prop.Line, "Unknown property '" + Prop.Path[i] + "' of " + target->ClassName());
      if (undo) path.push_back(p);
      if (i + 1 == Prop.Path.size()) break;
      if (p->Kind != TPropKind::Object || !p->GetObject)
        Fail(Prop.Line, "Property '" + p->Name + "' of " + target->ClassName() + " has no sub-properties");
      TPersistent* sub = p->GetObject(*target);
      if (!sub) Fail(Prop.Line, "Property '" + p->Name + "' of " + target->ClassName() + " holds no object");
      target = sub;
    }
    const String name = JoinPath(Prop.Path);
    if (p->Kind == TPropKind::Object)
      Fail(Prop.Line, "Property '" + name + "' is an object: give its properties (" + name + ".Name = ...)");

    if (p->Kind == TPropKind::Event) {
      if (Prop.Value.Type != TValue::Kind::Ident)
        Fail(Prop.Line, "Event " + name + " expects the name of a method of " + FRoot->ClassName());
      const TMethodInfo* m = FRoot->ClassInfo().FindMethod(Prop.Value.Str);
      if (!m || !m->Bind)
        Fail(Prop.Line, "Unknown method '" + Prop.Value.Str + "' of " + FRoot->ClassName() + " for event " + name);
      if (!p->SetEvent) Fail(Prop.Line, "Property '" + name + "' cannot be set");
      if (undo && p->GetEvent) FUndo.push_back({std::move(path), {}, p->GetEvent(*target)});
      Guard(Prop.Line, [&] { p->SetEvent(*target, m->Bind(*FRoot)); });
      return;
    }

    if (!p->Set) Fail(Prop.Line, "Property '" + name + "' cannot be set");
    const TValue* value = &Prop.Value;
    TValue canonical;
    // Identifiers are case-insensitive in a form file, Boolean ones included.
    if (p->Kind == TPropKind::Bool && value->Type == TValue::Kind::Ident &&
        (SameText(value->Str, "True") || SameText(value->Str, "False"))) {
      canonical = TValue::Ident(SameText(value->Str, "True") ? "True" : "False");
      value = &canonical;
    }
    if (undo && p->Get) FUndo.push_back({std::move(path), p->Get(*target), {}});
    Guard(Prop.Line, [&] { p->Set(*target, *value); });
  }

  // Best effort: a value read back from a property is normally one it accepts again.
  void Rollback() noexcept
  {
    for (const auto& c : FRead)
      if (TComponent* p = c.Get()) p->SetLoading(false);
    // Last created first: a component never outlives one created after it inside it.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
      if (TComponent* c = it->Get()) delete c;
    if (!FRootRef.Get()) return;
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) {
      try {
        TPersistent* target = FRoot;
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
    if (FNameChanged) {
      try {
        FRoot->SetName(FOldName);
      } catch (...) {
      }
    }
  }

  TComponent* FRoot;
  TWeakRef<TComponent> FRootRef{FRoot};
  const String& FSource;
  std::vector<TWeakRef<TComponent>> FRead;    // root first, in the order read
  std::vector<TWeakRef<TComponent>> FCreated; // in the order created
  std::vector<TUndo> FUndo;
  String FOldName;
  bool FNameChanged = false;
};

} // namespace

void ReadComponentText(const String& Text, TComponent* Root, const String& SourceName)
{
  if (!Root) throw EReadError("No component to read " + (SourceName.empty() ? String("the form") : SourceName) + " into");
  const TFormObject tree = ParseFormText(Text, SourceName);
  TFormReader(Root, SourceName).Read(tree);
}

TComponent* CreateComponentFromText(const String& Text, TComponent* Owner, const String& SourceName)
{
  const TFormObject tree = ParseFormText(Text, SourceName);
  const TClassInfo* cls = FindClass(tree.ClassName);
  if (!cls) ThrowReadError(SourceName, tree.Line, "Class " + tree.ClassName + " not found");
  if (!cls->CanCreate())
    ThrowReadError(SourceName, tree.Line, "Class " + tree.ClassName + " cannot be created from a form file");
  TComponent* root = nullptr;
  try {
    root = cls->Create(Owner);
  } catch (const Exception& e) {
    ThrowReadError(SourceName, tree.Line, e.Message());
  }
  if (!root) ThrowReadError(SourceName, tree.Line, "Class " + tree.ClassName + " created no component");
  TWeakRef<TComponent> alive(root);
  try {
    TFormReader(root, SourceName).Read(tree);
  } catch (...) {
    if (TComponent* r = alive.Get()) delete r;
    throw;
  }
  return root;
}
