/*
 * Implements the runtime description of classes: tagged property values, enumeration names,
 * property and method lookup along the parent chain, and a registry from class name to
 * description. A form reader can go from a name through FindClass to a TClassInfo, and from there
 * to its properties and methods. Names compare without regard to ASCII case throughout. The
 * registry holds plain pointers, so a class description must outlive its registration.
 */
#include "typinfo.h"

#include <algorithm>
#include <map>

TValue TValue::Integer(std::int64_t v)
{
  TValue r;
  r.Type = Kind::Integer;
  r.Int = v;
  return r;
}
TValue TValue::Ident(String v)
{
  TValue r;
  r.Type = Kind::Ident;
  r.Str = std::move(v);
  return r;
}
TValue TValue::Text(String v)
{
  TValue r;
  r.Type = Kind::String;
  r.Str = std::move(v);
  return r;
}
TValue TValue::SetOf(std::vector<String> v)
{
  TValue r;
  r.Type = Kind::Set;
  r.Items = std::move(v);
  return r;
}
TValue TValue::List(std::vector<String> v)
{
  TValue r;
  r.Type = Kind::List;
  r.Items = std::move(v);
  return r;
}
TValue TValue::Binary(std::vector<std::uint8_t> v)
{
  TValue r;
  r.Type = Kind::Binary;
  r.Bytes = std::move(v);
  return r;
}

bool TValue::operator==(const TValue& o) const
{
  // Type has to match as well: a set and a list both keep their elements in Items and would
  // otherwise compare equal.
  return Type == o.Type && Int == o.Int && Str == o.Str && Items == o.Items && Bytes == o.Bytes;
}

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
  // A Stored function decides alone, even when a Default exists. With neither, everything but a
  // nested object is written.
  if (Stored) return Stored(Instance);
  if (Default) return Get(Instance) != *Default;
  return Kind != TPropKind::Object;
}

TClassInfo::TClassInfo(String Name, const TClassInfo* Parent, Factory Create, std::vector<TPropInfo> Props,
                       std::vector<TMethodInfo> Methods)
    : FName(std::move(Name)), FParent(Parent), FCreate(std::move(Create)), FOwnProps(std::move(Props)),
      FMethods(std::move(Methods))
{
}

bool TClassInfo::InheritsFrom(const TClassInfo& Other) const
{
  // Compares addresses, not names, and a class counts as inheriting from itself.
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &Other) return true;
  return false;
}

const std::vector<TPropInfo>& TClassInfo::Properties() const
{
  // Built on first use; everything runs on the user-interface thread.
  if (!FAllPropsBuilt) {
    if (FParent) FAllProps = FParent->Properties();
    for (const auto& p : FOwnProps) {
      // An own entry removes the inherited one of the same name and goes to the end: a parent with
      // Caption, Left and a class listing Caption, Text yield Left, Caption, Text.
      auto it = std::find_if(FAllProps.begin(), FAllProps.end(), [&](const TPropInfo& q) { return SameText(q.Name, p.Name); });
      if (it != FAllProps.end()) FAllProps.erase(it);
      FAllProps.push_back(p);
    }
    FAllPropsBuilt = true;
  }
  return FAllProps;
}

const TPropInfo* TClassInfo::FindProperty(const String& Name) const
{
  for (const auto& p : Properties())
    if (SameText(p.Name, Name)) return &p;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const String& Name) const
{
  // Searches the class itself before its parents, so a method of a derived class hides one of the
  // same name further up.
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const auto& m : c->FMethods)
      if (SameText(m.Name, Name)) return &m;
  return nullptr;
}

namespace {
std::map<String, const TClassInfo*>& Registry()
{
  static std::map<String, const TClassInfo*> registry;
  return registry;
}
} // namespace

void RegisterVclClasses(); // controls of the layer, registered on first lookup

// Registering another class under the same name replaces the earlier entry.
void RegisterClass(const TClassInfo& Class) { Registry()[UpperCase(Class.Name())] = &Class; }

void UnRegisterClass(const TClassInfo& Class)
{
  auto it = Registry().find(UpperCase(Class.Name()));
  // Removes the entry only if it still points to this class, so a later class that took over the
  // name stays registered.
  if (it != Registry().end() && it->second == &Class) Registry().erase(it);
}

const TClassInfo* FindClass(const String& Name)
{
  // The static's initializer makes the registration run once, before the first search.
  // RegisterVclClasses must not call FindClass itself, since that would re-enter the
  // initialization.
  static const bool once = (RegisterVclClasses(), true);
  (void)once;
  auto it = Registry().find(UpperCase(Name));
  return it == Registry().end() ? nullptr : it->second;
}

namespace typinfo_detail {

void WrongType(const String& Prop, const char* Expected)
{
  throw EPropertyError("Invalid property value: " + Prop + " expects " + Expected);
}

void OutOfRange(const String& Prop, std::int64_t v, std::int64_t Min, std::int64_t Max)
{
  throw EPropertyError(IntToStr(v) + " is not within the valid range " + IntToStr(Min) + ".." + IntToStr(Max) +
                       " of property " + Prop);
}

} // namespace typinfo_detail
