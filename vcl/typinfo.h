#pragma once
// Published-property tables and the class registry. A class's table drives the
// form reader and writer and the designer's property list.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "classes.h"
#include "formtree.h"
#include "vclexport.h"

enum class TPropKind { Integer, Bool, String, Enum, Set, Color, Object, StringList, Binary, Event };

// Names of an enumeration's or a set's elements, by ordinal.
struct VCL_API TEnumNames {
  std::vector<std::pair<int, const char*>> Names;
  const char* NameOf(int v) const;
  std::optional<int> ValueOf(const String& name) const;
};

struct VCL_API TPropInfo {
  String Name;
  TPropKind Kind = TPropKind::Integer;
  // Value as stored; for Event the method name (empty when unassigned or unnamed).
  std::function<TValue(const TPersistent&)> Get;
  // Raises EPropertyError for a value of the wrong type or out of range.
  std::function<void(TPersistent&, const TValue&)> Set;
  // For Object: the nested persistent whose own properties are stored as Name.Sub.
  std::function<TPersistent*(TPersistent&)> GetObject;
  std::function<TNotifyEvent(const TPersistent&)> GetEvent;
  std::function<void(TPersistent&, TNotifyEvent)> SetEvent;
  // Written only when it differs from Default; with neither Default nor Stored it is
  // always written.
  std::optional<TValue> Default;
  std::function<bool(const TPersistent&)> Stored;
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

  bool IsStored(const TPersistent& Instance) const;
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

class VCL_API TClassInfo {
public:
  using Factory = std::function<TComponent*(TComponent* AOwner)>;

  // The properties of a class and its bases: the entries of their tables, not copies
  // (a copy of each base's entries in each class held a sixth of what a starting form
  // took on the heap). Iterates as const TPropInfo&.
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

  TClassInfo(String Name, const TClassInfo* Parent, Factory Create = {}, std::vector<TPropInfo> Props = {},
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
  const TPropInfo* FindProperty(const String& Name) const;
  const TMethodInfo* FindMethod(const String& Name) const;
  // The kept value of this class or a base class by that name, or nullptr.
  const TKeptPropInfo* FindKept(const String& Name) const;

private:
  String FName;
  const TClassInfo* FParent;
  Factory FCreate;
  std::vector<TPropInfo> FOwnProps;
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

namespace typinfo_detail {
// "Invalid property value 'x' for Count: an integer expected".
[[noreturn]] VCL_API void WrongType(const String& Prop, const char* Expected, const TValue& Value);
[[noreturn]] VCL_API void OutOfRange(const String& Prop, std::int64_t v, std::int64_t Min, std::int64_t Max);
VCL_API String ValueText(const TValue& v);
} // namespace typinfo_detail

template <class C, class V>
TPropInfo IntProp(const char* Name, V (C::*Get)() const, void (C::*Set)(V), std::optional<std::int64_t> Default = {})
{
  static_assert(std::is_integral_v<V>);
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Integer;
  p.Min = std::numeric_limits<V>::min();
  p.Max = static_cast<std::int64_t>(std::numeric_limits<V>::max());
  p.Get = [Get](const TPersistent& o) { return TValue::Integer((static_cast<const C&>(o).*Get)()); };
  const std::int64_t lo = p.Min, hi = p.Max;
  p.Set = [Set, lo, hi, n = p.Name](TPersistent& o, const TValue& v) {
    if (v.Type != TValue::Kind::Integer) typinfo_detail::WrongType(n, "an integer", v);
    if (v.Int < lo || v.Int > hi) typinfo_detail::OutOfRange(n, v.Int, lo, hi);
    (static_cast<C&>(o).*Set)(static_cast<V>(v.Int));
  };
  if (Default) p.Default = TValue::Integer(*Default);
  return p;
}

template <class C>
TPropInfo BoolProp(const char* Name, bool (C::*Get)() const, void (C::*Set)(bool), std::optional<bool> Default = {})
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Bool;
  p.Get = [Get](const TPersistent& o) { return TValue::Ident((static_cast<const C&>(o).*Get)() ? "True" : "False"); };
  p.Set = [Set, n = p.Name](TPersistent& o, const TValue& v) {
    if (v.Type == TValue::Kind::Ident && (v.Str == "True" || v.Str == "False"))
      (static_cast<C&>(o).*Set)(v.Str == "True");
    else
      typinfo_detail::WrongType(n, "True or False", v);
  };
  if (Default) p.Default = TValue::Ident(*Default ? "True" : "False");
  return p;
}

template <class C>
TPropInfo StrProp(const char* Name, String (C::*Get)() const, void (C::*Set)(const String&),
                  std::optional<String> Default = {})
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::String;
  p.Get = [Get](const TPersistent& o) { return TValue::Text((static_cast<const C&>(o).*Get)()); };
  p.Set = [Set, n = p.Name](TPersistent& o, const TValue& v) {
    if (v.Type != TValue::Kind::String) typinfo_detail::WrongType(n, "a string", v);
    (static_cast<C&>(o).*Set)(v.Str);
  };
  if (Default) p.Default = TValue::Text(*Default);
  return p;
}

template <class C, class E>
TPropInfo EnumProp(const char* Name, E (C::*Get)() const, void (C::*Set)(E), const TEnumNames& Names,
                   std::optional<E> Default = {})
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Enum;
  p.Enum = &Names;
  p.Get = [Get, &Names](const TPersistent& o) {
    return TValue::Ident(Names.NameOf(static_cast<int>((static_cast<const C&>(o).*Get)())));
  };
  p.Set = [Set, &Names, n = p.Name](TPersistent& o, const TValue& v) {
    if (v.Type != TValue::Kind::Ident) typinfo_detail::WrongType(n, "an identifier", v);
    const auto e = Names.ValueOf(v.Str);
    if (!e) throw EPropertyError("Invalid value " + v.Str + " for property " + n);
    (static_cast<C&>(o).*Set)(static_cast<E>(*e));
  };
  if (Default) p.Default = TValue::Ident(Names.NameOf(static_cast<int>(*Default)));
  return p;
}

// A set stored as a bit mask whose bit i is element i of Names.
template <class C, class S>
TPropInfo SetProp(const char* Name, S (C::*Get)() const, void (C::*Set)(S), const TEnumNames& Names,
                  std::optional<S> Default = {})
{
  auto toValue = [&Names](S s) {
    std::vector<String> items;
    for (const auto& [bit, name] : Names.Names)
      if (s & (S(1) << bit)) items.emplace_back(name);
    return TValue::SetOf(items);
  };
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Set;
  p.Enum = &Names;
  p.Get = [Get, toValue](const TPersistent& o) { return toValue((static_cast<const C&>(o).*Get)()); };
  p.Set = [Set, &Names, n = p.Name](TPersistent& o, const TValue& v) {
    if (v.Type != TValue::Kind::Set) typinfo_detail::WrongType(n, "a set", v);
    S s = 0;
    for (const auto& item : v.Items) {
      const auto e = Names.ValueOf(item);
      if (!e) throw EPropertyError("Invalid value " + item + " for property " + n);
      s = static_cast<S>(s | (S(1) << *e));
    }
    (static_cast<C&>(o).*Set)(s);
  };
  if (Default) p.Default = toValue(*Default);
  return p;
}

template <class C, class T>
TPropInfo ObjectProp(const char* Name, T* (C::*Get)() const)
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Object;
  p.GetObject = [Get](TPersistent& o) -> TPersistent* { return (static_cast<C&>(o).*Get)(); };
  p.Stored = [Get](const TPersistent& o) {
    TPersistent* sub = (static_cast<const C&>(o).*Get)();
    if (!sub) return false;
    for (const auto& q : sub->ClassInfo().Properties())
      if (q.IsStored(*sub)) return true;
    return false;
  };
  return p;
}

template <class C>
TPropInfo EventProp(const char* Name, TNotifyEvent (C::*Get)() const, void (C::*Set)(TNotifyEvent))
{
  TPropInfo p;
  p.Name = Name;
  p.Kind = TPropKind::Event;
  p.GetEvent = [Get](const TPersistent& o) { return (static_cast<const C&>(o).*Get)(); };
  p.SetEvent = [Set](TPersistent& o, TNotifyEvent e) { (static_cast<C&>(o).*Set)(std::move(e)); };
  p.Get = [Get](const TPersistent& o) { return TValue::Ident((static_cast<const C&>(o).*Get)().MethodName()); };
  p.Stored = [Get](const TPersistent& o) { return !(static_cast<const C&>(o).*Get)().MethodName().empty(); };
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
