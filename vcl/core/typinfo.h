#pragma once
// Published-property tables and the class registry. A class's table drives the
// form reader and writer and the designer's property list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "classes.h"
#include "value.h"
#include "vclexport.h"

enum class TPropKind { Integer, Bool, String, Enum, Set, Color, Object, StringList, Binary, Event };

// Names of an enumeration's or a set's elements, by ordinal.
struct VCL_API TEnumNames {
  std::vector<std::pair<int, const char*>> Names;
  const char* NameOf(int v) const;
  std::optional<int> ValueOf(const String& name) const;
};

// A property's setter. It carries the property's name for the messages of the errors it
// raises; it is called as a function of the instance and the value.
struct TPropSetter {
  using Function = void (*)(std::string_view Prop, TPersistent& Instance, const TValue& Value);
  Function Call = nullptr;
  std::string_view Prop;

  constexpr TPropSetter() = default;
  constexpr TPropSetter(Function F, std::string_view P) : Call(F), Prop(P) {}
  constexpr explicit operator bool() const { return Call != nullptr; }
  void operator()(TPersistent& Instance, const TValue& Value) const { Call(Prop, Instance, Value); }
};

// A property's default as constant data: the value is made when asked for.
struct TPropDefault {
  using Maker = TValue (*)(const TPropDefault& Default);
  Maker Make = nullptr;
  std::int64_t Int = 0;  // a number, a Boolean, an ordinal, a set's bits, a colour
  std::string_view Text; // a string
  const TEnumNames* Names = nullptr;

  constexpr TPropDefault() = default;
  constexpr TPropDefault(Maker M, std::int64_t I, std::string_view T = {}, const TEnumNames* N = nullptr)
      : Make(M), Int(I), Text(T), Names(N)
  {}
  constexpr explicit operator bool() const { return Make != nullptr; }
  TValue operator*() const { return Make(*this); }
  constexpr void reset() { Make = nullptr; }
};

// One entry of a class's property table. Entries are constant data: the builders below
// are constexpr, and a class keeps its table in a static constexpr array.
struct TPropInfo {
  std::string_view Name; // a literal: the entry keeps no copy of it
  TPropKind Kind = TPropKind::Integer;
  // Value as stored; for Event the method name (empty when unassigned or unnamed).
  TValue (*Get)(const TPersistent& Instance) = nullptr;
  // Raises EPropertyError for a value of the wrong type or out of range.
  TPropSetter Set;
  // For Object: the nested persistent whose own properties are stored as Name.Sub.
  TPersistent* (*GetObject)(TPersistent& Instance) = nullptr;
  TNotifyEvent (*GetEvent)(const TPersistent& Instance) = nullptr;
  void (*SetEvent)(TPersistent& Instance, TNotifyEvent Event) = nullptr;
  // Written only when it differs from Default; with neither Default nor Stored it is
  // always written.
  TPropDefault Default;
  bool (*Stored)(const TPropInfo& Prop, const TPersistent& Instance) = nullptr;
  const TEnumNames* Enum = nullptr;
  std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  // Written after the other properties of every class, the place design environments
  // give to what they define for all classes alike (the place of a non-visual component
  // on its design form).
  bool Defined = false;
  // A component read from a form file that did not hold this property writes it only
  // once its value has changed: forms store either their outer or their client size,
  // and older environments some values newer ones leave out.
  bool StoredAsRead = false;

  VCL_API bool IsStored(const TPersistent& Instance) const;
};

// A value that design environments store for objects of a class and that the layer
// keeps as read, writes back in place and otherwise leaves alone (ExplicitLeft,
// DesignSize, OldCreateOrder): no accessors, not shown as a property. The form reader
// checks that the value is of the expected kind.
struct VCL_API TKeptPropInfo {
  String Name;
  bool (*Accepts)(const TValue& Value) = nullptr;
  const char* Expected = ""; // "an integer", for the error message

  static TKeptPropInfo Integer(const char* Name);
  static TKeptPropInfo Boolean(const char* Name);
  // A list of two integers (DesignSize).
  static TKeptPropInfo IntegerPair(const char* Name);
};

// A published method of a form class, bindable to events by name.
struct VCL_API TMethodInfo {
  String Name;
  std::function<TNotifyEvent(TPersistent& Root)> Bind;
};

// A class's own entries: a constant array that lives as long as the program (a static
// constexpr array in the class's StaticClassInfo).
class TPropTable {
public:
  constexpr TPropTable() = default;
  template <std::size_t N>
  constexpr TPropTable(const TPropInfo (&Entries)[N]) : FData(Entries), FSize(N)
  {}
  const TPropInfo* begin() const { return FData; }
  const TPropInfo* end() const { return FData + FSize; }

private:
  const TPropInfo* FData = nullptr;
  std::size_t FSize = 0;
};

class VCL_API TClassInfo {
public:
  using Factory = std::function<TComponent*(TComponent* AOwner)>;

  // The properties of a class and its bases: pointers to the entries of their tables,
  // which are constant data, rather than copies of them in every class. Iterates as
  // const TPropInfo&.
  class VCL_API TPropList {
  public:
    class iterator {
    public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = TPropInfo;
      using difference_type = std::ptrdiff_t;
      using pointer = const TPropInfo*;
      using reference = const TPropInfo&;
      iterator() = default;
      explicit iterator(const TPropInfo* const* At) : FAt(At) {}
      reference operator*() const { return **FAt; }
      pointer operator->() const { return *FAt; }
      iterator& operator++()
      {
        ++FAt;
        return *this;
      }
      iterator operator++(int)
      {
        iterator was = *this;
        ++FAt;
        return was;
      }
      bool operator==(const iterator& o) const { return FAt == o.FAt; }
      bool operator!=(const iterator& o) const { return FAt != o.FAt; }

    private:
      const TPropInfo* const* FAt = nullptr;
    };
    iterator begin() const { return iterator(FItems.data()); }
    iterator end() const { return iterator(FItems.data() + FItems.size()); }
    std::size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    const TPropInfo& operator[](std::size_t Index) const { return *FItems[Index]; }

  private:
    friend class TClassInfo;
    std::vector<const TPropInfo*> FItems;
  };

  TClassInfo(String Name, const TClassInfo* Parent, Factory Create = {}, TPropTable Props = {},
             std::vector<TMethodInfo> Methods = {}, std::vector<TKeptPropInfo> Kept = {});

  // Its property list points into its own table and those of its bases.
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const String& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo& Other) const;
  // Creates an instance; nullptr for classes that cannot be created by name.
  TComponent* Create(TComponent* AOwner) const { return FCreate ? FCreate(AOwner) : nullptr; }
  bool CanCreate() const { return static_cast<bool>(FCreate); }

  // Properties of the whole hierarchy, base classes first, each class's in the order
  // of its table, and the Defined ones after all others, base classes first. A class
  // inherits its parent's entries; an entry of the same name in its own table replaces
  // the inherited one (another default, other accessors) and stands where the class
  // lists it, among its own.
  const TPropList& Properties() const;
  const TPropInfo* FindProperty(std::string_view Name) const;
  const TMethodInfo* FindMethod(const String& Name) const;
  // The kept value of this class or a base class by that name, or nullptr.
  const TKeptPropInfo* FindKept(const String& Name) const;

private:
  String FName;
  const TClassInfo* FParent;
  Factory FCreate;
  TPropTable FOwnProps;
  std::vector<TMethodInfo> FMethods;
  std::vector<TKeptPropInfo> FKept;
  mutable TPropList FAllProps;
  mutable bool FAllPropsBuilt = false;
};

// Class registry used by the form reader to create components by class name.
VCL_API void RegisterClass(const TClassInfo& Class);
VCL_API void UnRegisterClass(const TClassInfo& Class);
VCL_API const TClassInfo* FindClass(const String& Name);

// ---- Builders for property tables -------------------------------------------------

// The builders' helpers are inline: the accessors they serve are made in every library
// and program that has a property table, and the layer's interface keeps to its API.
namespace typinfo_detail {
// "Invalid property value 'x' for Count: an integer expected".
[[noreturn]] inline void WrongType(std::string_view Prop, const char* Expected, const TValue& Value)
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
[[noreturn]] inline void OutOfRange(std::string_view Prop, std::int64_t v, std::int64_t Min, std::int64_t Max)
{
  throw EPropertyError(IntToStr(v) + " is not within the valid range " + IntToStr(Min) + ".." + IntToStr(Max) +
                       " of property " + String(Prop));
}
[[noreturn]] inline void InvalidName(std::string_view Prop, const String& Value)
{
  throw EPropertyError("Invalid value " + Value + " for property " + String(Prop));
}

// The class and value type of a getter (V (C::*)() const) and a setter (void (C::*)(V)).
template <class M>
struct TGetterOf;
template <class C, class V>
struct TGetterOf<V (C::*)() const> {
  using Class = C;
  using Value = V;
};
template <class M>
struct TSetterOf;
template <class C, class V>
struct TSetterOf<void (C::*)(V)> {
  using Class = C;
  using Value = std::decay_t<V>;
};

template <auto Get>
decltype(auto) Call(const TPersistent& o)
{
  return (static_cast<const typename TGetterOf<decltype(Get)>::Class&>(o).*Get)();
}
template <auto Set, class V>
void Call(TPersistent& o, V&& v)
{
  (static_cast<typename TSetterOf<decltype(Set)>::Class&>(o).*Set)(std::forward<V>(v));
}

template <auto Get, auto Set>
constexpr void CheckPair()
{
  static_assert(std::is_same_v<typename TGetterOf<decltype(Get)>::Value, typename TSetterOf<decltype(Set)>::Value>,
                "the getter and the setter of a property take the same type");
}

inline TValue BoolValue(bool b) { return TValue::Ident(b ? "True" : "False"); }
inline TValue SetValue(std::uint64_t Bits, const TEnumNames& Names)
{
  std::vector<String> items;
  for (const auto& [bit, name] : Names.Names)
    if (bit >= 0 && bit < 64 && (Bits & (std::uint64_t(1) << bit))) items.emplace_back(name);
  return TValue::SetOf(std::move(items));
}
inline std::uint64_t SetBits(std::string_view Prop, const TValue& v, const TEnumNames& Names)
{
  if (v.Type != TValue::Kind::Set) WrongType(Prop, "a set", v);
  std::uint64_t bits = 0;
  for (const auto& item : v.Items()) {
    const auto e = Names.ValueOf(item);
    if (!e) InvalidName(Prop, item);
    bits |= std::uint64_t(1) << *e;
  }
  return bits;
}
inline int EnumOrdinal(std::string_view Prop, const TValue& v, const TEnumNames& Names)
{
  if (v.Type != TValue::Kind::Ident) WrongType(Prop, "an identifier", v);
  const auto e = Names.ValueOf(v.Str());
  if (!e) InvalidName(Prop, v.Str());
  return *e;
}
inline TValue IntDefault(const TPropDefault& d) { return TValue::Integer(d.Int); }
inline TValue BoolDefault(const TPropDefault& d) { return BoolValue(d.Int != 0); }
inline TValue TextDefault(const TPropDefault& d) { return TValue::Text(String(d.Text)); }
inline TValue EnumDefault(const TPropDefault& d) { return TValue::Ident(d.Names->NameOf(static_cast<int>(d.Int))); }
inline TValue SetDefault(const TPropDefault& d) { return SetValue(static_cast<std::uint64_t>(d.Int), *d.Names); }

template <auto Get>
TValue IntGet(const TPersistent& o)
{
  return TValue::Integer(Call<Get>(o));
}
template <auto Set>
void IntSet(std::string_view n, TPersistent& o, const TValue& v)
{
  using V = typename TSetterOf<decltype(Set)>::Value;
  constexpr std::int64_t lo = std::numeric_limits<V>::min(),
                         hi = static_cast<std::int64_t>(std::numeric_limits<V>::max());
  if (v.Type != TValue::Kind::Integer) WrongType(n, "an integer", v);
  if (v.Int() < lo || v.Int() > hi) OutOfRange(n, v.Int(), lo, hi);
  Call<Set>(o, static_cast<V>(v.Int()));
}
template <auto Get>
TValue BoolGet(const TPersistent& o)
{
  return BoolValue(Call<Get>(o));
}
template <auto Set>
void BoolSet(std::string_view n, TPersistent& o, const TValue& v)
{
  if (v.Type == TValue::Kind::Ident && (v.Str() == "True" || v.Str() == "False"))
    Call<Set>(o, v.Str() == "True");
  else
    WrongType(n, "True or False", v);
}
template <auto Get>
TValue StrGet(const TPersistent& o)
{
  return TValue::Text(Call<Get>(o));
}
template <auto Set>
void StrSet(std::string_view n, TPersistent& o, const TValue& v)
{
  if (v.Type != TValue::Kind::String) WrongType(n, "a string", v);
  Call<Set>(o, v.Str());
}
template <auto Get, const TEnumNames& Names>
TValue EnumGet(const TPersistent& o)
{
  return TValue::Ident(Names.NameOf(static_cast<int>(Call<Get>(o))));
}
template <auto Set, const TEnumNames& Names>
void EnumSet(std::string_view n, TPersistent& o, const TValue& v)
{
  Call<Set>(o, static_cast<typename TSetterOf<decltype(Set)>::Value>(EnumOrdinal(n, v, Names)));
}
template <auto Get, const TEnumNames& Names>
TValue SetGet(const TPersistent& o)
{
  return SetValue(static_cast<std::uint64_t>(Call<Get>(o)), Names);
}
template <auto Set, const TEnumNames& Names>
void SetSet(std::string_view n, TPersistent& o, const TValue& v)
{
  Call<Set>(o, static_cast<typename TSetterOf<decltype(Set)>::Value>(SetBits(n, v, Names)));
}
template <auto Get>
TPersistent* ObjectGet(TPersistent& o)
{
  return Call<Get>(o);
}
inline bool ObjectStored(const TPropInfo& p, const TPersistent& o)
{
  TPersistent* sub = p.GetObject(const_cast<TPersistent&>(o));
  if (!sub) return false;
  for (const auto& q : sub->ClassInfo().Properties())
    if (q.IsStored(*sub)) return true;
  return false;
}
template <auto Get>
TNotifyEvent EventGet(const TPersistent& o)
{
  return Call<Get>(o);
}
template <auto Set>
void EventSet(TPersistent& o, TNotifyEvent e)
{
  Call<Set>(o, std::move(e));
}
template <auto Get>
TValue EventName(const TPersistent& o)
{
  return TValue::Ident(Call<Get>(o).MethodName());
}
inline bool EventStored(const TPropInfo& p, const TPersistent& o) { return !p.GetEvent(o).MethodName().empty(); }
} // namespace typinfo_detail

// The builders take the getter and the setter as template arguments, so that an entry
// is constant data: IntProp<&TButton::GetWidth, &TButton::SetWidth>("Width").

template <auto Get, auto Set>
constexpr TPropInfo IntProp(std::string_view Name, std::optional<std::int64_t> Default = {})
{
  typinfo_detail::CheckPair<Get, Set>();
  using V = typename typinfo_detail::TSetterOf<decltype(Set)>::Value;
  static_assert(std::is_integral_v<V>);
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Integer;
  p.Min = std::numeric_limits<V>::min();
  p.Max = static_cast<std::int64_t>(std::numeric_limits<V>::max());
  p.Get = &typinfo_detail::IntGet<Get>;
  p.Set = {&typinfo_detail::IntSet<Set>, Name};
  if (Default) p.Default = {&typinfo_detail::IntDefault, *Default};
  return p;
}

template <auto Get, auto Set>
constexpr TPropInfo BoolProp(std::string_view Name, std::optional<bool> Default = {})
{
  typinfo_detail::CheckPair<Get, Set>();
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Bool;
  p.Get = &typinfo_detail::BoolGet<Get>;
  p.Set = {&typinfo_detail::BoolSet<Set>, Name};
  if (Default) p.Default = {&typinfo_detail::BoolDefault, *Default ? 1 : 0};
  return p;
}

// The setter takes const String&; a default is given as text ("" for the empty string).
template <auto Get, auto Set>
constexpr TPropInfo StrProp(std::string_view Name, std::optional<const char*> Default = {})
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::String;
  p.Get = &typinfo_detail::StrGet<Get>;
  p.Set = {&typinfo_detail::StrSet<Set>, Name};
  if (Default) p.Default = {&typinfo_detail::TextDefault, 0, *Default};
  return p;
}

template <auto Get, auto Set, const TEnumNames& Names>
constexpr TPropInfo EnumProp(std::string_view Name,
                             std::optional<typename typinfo_detail::TSetterOf<decltype(Set)>::Value> Default = {})
{
  typinfo_detail::CheckPair<Get, Set>();
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Enum;
  p.Enum = &Names;
  p.Get = &typinfo_detail::EnumGet<Get, Names>;
  p.Set = {&typinfo_detail::EnumSet<Set, Names>, Name};
  if (Default) p.Default = {&typinfo_detail::EnumDefault, static_cast<std::int64_t>(*Default), {}, &Names};
  return p;
}

// A set stored as a bit mask whose bit i is element i of Names.
template <auto Get, auto Set, const TEnumNames& Names>
constexpr TPropInfo SetProp(std::string_view Name,
                            std::optional<typename typinfo_detail::TSetterOf<decltype(Set)>::Value> Default = {})
{
  typinfo_detail::CheckPair<Get, Set>();
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Set;
  p.Enum = &Names;
  p.Get = &typinfo_detail::SetGet<Get, Names>;
  p.Set = {&typinfo_detail::SetSet<Set, Names>, Name};
  if (Default) p.Default = {&typinfo_detail::SetDefault, static_cast<std::int64_t>(*Default), {}, &Names};
  return p;
}

template <auto Get>
constexpr TPropInfo ObjectProp(std::string_view Name)
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Object;
  p.GetObject = &typinfo_detail::ObjectGet<Get>;
  p.Stored = &typinfo_detail::ObjectStored;
  return p;
}

template <auto Get, auto Set>
constexpr TPropInfo EventProp(std::string_view Name)
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Event;
  p.GetEvent = &typinfo_detail::EventGet<Get>;
  p.SetEvent = &typinfo_detail::EventSet<Set>;
  p.Get = &typinfo_detail::EventName<Get>;
  p.Stored = &typinfo_detail::EventStored;
  return p;
}

// A published method of form class C, for binding events by name.
template <class C>
TMethodInfo Method(const char* Name, void (C::*M)(TObject*))
{
  return TMethodInfo{Name, [M, n = String(Name)](TPersistent& root) {
                       C* self = &static_cast<C&>(root);
                       return TNotifyEvent(n, [self, M](TObject* Sender) { (self->*M)(Sender); });
                     }};
}

template <class T>
TClassInfo::Factory FactoryOf()
{
  return [](TComponent* AOwner) -> TComponent* { return new T(AOwner); };
}
