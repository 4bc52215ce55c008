/*
 * Answers questions about published properties and maps class names to their TClassInfo. Each
 * TClassInfo points to its parent; method and kept-value lookups walk that chain, while property
 * lookups search a flattened list built once from the parent's list and the class's own table.
 * Lookups by name ignore case. The registry and the lists hold plain pointers, so class infos and
 * property tables must outlive them.
 */
#include "typinfo.h"

#include <algorithm>
#include <map>

#include "vclclasses_p.h"

const char* TEnumNames::NameOf(int v) const
{
  for (const auto& [value, name] : Names)
    if (value == v) return name;
  return "";
}

std::optional<int> TEnumNames::ValueOf(const String& name) const
{
  for (const auto& [value, n] : Names)
    if (SameText(n, name)) return value;
  return std::nullopt;
}

bool TPropInfo::IsStored(const TPersistent& Instance) const
{
  // A Stored function decides alone, even if the entry also has a Default.
  if (Stored) return Stored(*this, Instance);
  if (Default) return Get(Instance) != *Default;
  return Kind != TPropKind::Object;
}

TKeptPropInfo TKeptPropInfo::Integer(const char* Name)
{
  return {Name, [](const TValue& v) { return v.Type == TValue::Kind::Integer; }, "an integer"};
}

TKeptPropInfo TKeptPropInfo::Boolean(const char* Name)
{
  return {Name, [](const TValue& v) { return v.Type == TValue::Kind::Ident && (v.Str() == "True" || v.Str() == "False"); },
          "True or False"};
}

TKeptPropInfo TKeptPropInfo::IntegerPair(const char* Name)
{
  return {Name,
          [](const TValue& v) {
            return v.Type == TValue::Kind::List && v.Elements().size() == 2 &&
                   v.Elements()[0].Type == TValue::Kind::Integer && v.Elements()[1].Type == TValue::Kind::Integer;
          },
          "a list of two integers"};
}

TClassInfo::TClassInfo(String Name, const TClassInfo* Parent, Factory Create, TPropTable Props,
                       std::vector<TMethodInfo> Methods, std::vector<TKeptPropInfo> Kept)
    : FName(std::move(Name)), FParent(Parent), FCreate(std::move(Create)), FOwnProps(Props),
      FMethods(std::move(Methods)), FKept(std::move(Kept))
{}

bool TClassInfo::InheritsFrom(const TClassInfo& Other) const
{
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &Other) return true;
  return false;
}

const TClassInfo::TPropList& TClassInfo::Properties() const
{
  // Built on first use; everything runs on the user-interface thread.
  if (!FAllPropsBuilt) {
    std::vector<const TPropInfo*>& all = FAllProps.FItems;
    // Recursion builds the parent's list first; only pointers are copied, so the entries stay
    // shared.
    if (FParent) all = FParent->Properties().FItems;
    for (const auto& p : FOwnProps) {
      // An entry that overrides an inherited one loses the old position. With inherited A, B and
      // Defined D, and own C, A, the list goes from A B D to A B C D, then to B C A D.
      auto it = std::find_if(all.begin(), all.end(), [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
      if (it != all.end()) all.erase(it);
      if (p.Defined)
        all.push_back(&p);
      else
        all.insert(std::find_if(all.begin(), all.end(), [](const TPropInfo* q) { return q->Defined; }), &p);
    }
    FAllPropsBuilt = true;
  }
  return FAllProps;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const
{
  for (const auto& p : Properties())
    if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

const TKeptPropInfo* TClassInfo::FindKept(const String& Name) const
{
  // The walk starts at this class, so a derived entry hides a base one of the same name.
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const auto& k : c->FKept)
      if (SameText(k.Name, Name)) return &k;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const String& Name) const
{
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const auto& m : c->FMethods)
      if (SameText(m.Name, Name)) return &m;
  return nullptr;
}

namespace {
std::map<String, const TClassInfo*>& Registry()
{
  // Being local, the map is constructed on first use, so static initializers elsewhere can
  // register classes.
  static std::map<String, const TClassInfo*> registry;
  return registry;
}
} // namespace

void RegisterClass(const TClassInfo& Class) { Registry()[UpperCase(Class.Name())] = &Class; }

void UnRegisterClass(const TClassInfo& Class)
{
  auto it = Registry().find(UpperCase(Class.Name()));
  // A later registration under the same name replaces the pointer; that newer entry must survive
  // when the older class unregisters.
  if (it != Registry().end() && it->second == &Class) Registry().erase(it);
}

const TClassInfo* FindClass(const String& Name)
{
  // Runs once, before the first lookup. RegisterVclClasses must not call FindClass, since
  // re-entering this initialization is undefined.
  static const bool once = (RegisterVclClasses(), true);
  (void)once;
  auto it = Registry().find(UpperCase(Name));
  return it == Registry().end() ? nullptr : it->second;
}
