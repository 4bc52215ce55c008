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
  return {Name, [](const TValue& v) { return v.Type == TValue::Kind::Ident && (v.Str == "True" || v.Str == "False"); },
          "True or False"};
}

TKeptPropInfo TKeptPropInfo::IntegerPair(const char* Name)
{
  return {Name,
          [](const TValue& v) {
            return v.Type == TValue::Kind::List && v.Elements.size() == 2 &&
                   v.Elements[0].Type == TValue::Kind::Integer && v.Elements[1].Type == TValue::Kind::Integer;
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
    if (FParent) all = FParent->Properties().FItems;
    for (const auto& p : FOwnProps) {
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
  static std::map<String, const TClassInfo*> registry;
  return registry;
}
} // namespace

void RegisterClass(const TClassInfo& Class) { Registry()[UpperCase(Class.Name())] = &Class; }

void UnRegisterClass(const TClassInfo& Class)
{
  auto it = Registry().find(UpperCase(Class.Name()));
  if (it != Registry().end() && it->second == &Class) Registry().erase(it);
}

const TClassInfo* FindClass(const String& Name)
{
  static const bool once = (RegisterVclClasses(), true);
  (void)once;
  auto it = Registry().find(UpperCase(Name));
  return it == Registry().end() ? nullptr : it->second;
}

namespace typinfo_detail {

void WrongType(std::string_view Prop, const char* Expected, const TValue& Value)
{
  String shown;
  try {
    shown = FormValueText(Value);
  } catch (const Exception&) {
    shown = "(a value text cannot show)";
  }
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  throw EPropertyError("Invalid property value " + shown + " for " + String(Prop) + ": " + Expected + " expected");
}

void OutOfRange(std::string_view Prop, std::int64_t v, std::int64_t Min, std::int64_t Max)
{
  throw EPropertyError(IntToStr(v) + " is not within the valid range " + IntToStr(Min) + ".." + IntToStr(Max) +
                       " of property " + String(Prop));
}

void InvalidName(std::string_view Prop, const String& Value)
{
  throw EPropertyError("Invalid value " + Value + " for property " + String(Prop));
}

TValue BoolValue(bool b) { return TValue::Ident(b ? "True" : "False"); }

TValue SetValue(std::uint64_t Bits, const TEnumNames& Names)
{
  std::vector<String> items;
  for (const auto& [bit, name] : Names.Names)
    if (bit >= 0 && bit < 64 && (Bits & (std::uint64_t(1) << bit))) items.emplace_back(name);
  return TValue::SetOf(std::move(items));
}

std::uint64_t SetBits(std::string_view Prop, const TValue& v, const TEnumNames& Names)
{
  if (v.Type != TValue::Kind::Set) WrongType(Prop, "a set", v);
  std::uint64_t bits = 0;
  for (const auto& item : v.Items) {
    const auto e = Names.ValueOf(item);
    if (!e) InvalidName(Prop, item);
    bits |= std::uint64_t(1) << *e;
  }
  return bits;
}

int EnumOrdinal(std::string_view Prop, const TValue& v, const TEnumNames& Names)
{
  if (v.Type != TValue::Kind::Ident) WrongType(Prop, "an identifier", v);
  const auto e = Names.ValueOf(v.Str);
  if (!e) InvalidName(Prop, v.Str);
  return *e;
}

TValue IntDefault(const TPropDefault& d) { return TValue::Integer(d.Int); }
TValue BoolDefault(const TPropDefault& d) { return BoolValue(d.Int != 0); }
TValue TextDefault(const TPropDefault& d) { return TValue::Text(String(d.Text)); }
TValue EnumDefault(const TPropDefault& d) { return TValue::Ident(d.Names->NameOf(static_cast<int>(d.Int))); }
TValue SetDefault(const TPropDefault& d) { return SetValue(static_cast<std::uint64_t>(d.Int), *d.Names); }

bool ObjectStored(const TPropInfo& p, const TPersistent& o)
{
  TPersistent* sub = p.GetObject(const_cast<TPersistent&>(o));
  if (!sub) return false;
  for (const auto& q : sub->ClassInfo().Properties())
    if (q.IsStored(*sub)) return true;
  return false;
}

bool EventStored(const TPropInfo& p, const TPersistent& o) { return !p.GetEvent(o).MethodName().empty(); }

} // namespace typinfo_detail
