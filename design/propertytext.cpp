/*
 * Turns the published properties of an object into one-line text and back, for an editor that
 * addresses them by dotted path. A path is first resolved to the object that holds the last
 * property plus that property's description, and the getters and setters are then called on that
 * holder. Reading formats the value by its kind; writing parses the text into a value and hands it
 * to the setter, so malformed text throws EPropertyError before anything is stored. The name of a
 * component whose class publishes no such property is handled ahead of path resolution. Set
 * elements are read and written singly through their own pair of functions.
 */
#include "propertytext.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "application.h"
#include "bitmap.h"
#include "formfile.h"
#include "propertytext_p.h"
#include "stringlist.h"

// The casts to unsigned char are needed because isspace is undefined for negative char values.
// Text of nothing but spaces gives an empty string, as b never moves below a.
String TrimSpaces(const String& s)
{
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Each part but the last must be an object property with a live object, which becomes the next
// target. For "Font.Color" the first pass moves target to the font and the second returns the font
// with its Color. Callers must therefore use the returned object with the property, not Instance.
std::pair<TPersistent*, const TPropInfo*> ResolvePropertyPath(TPersistent& Instance, const String& Path)
{
  TPersistent* target = &Instance;
  const std::vector<String> parts = SplitString(Path, '.');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const TPropInfo* p = target->ClassInfo().FindProperty(parts[i]);
    if (!p) throw EPropertyError(target->ClassName() + " has no property " + parts[i] + " (in " + Path + ")");
    if (i + 1 == parts.size()) return {target, p};
    TPersistent* sub = p->Kind == TPropKind::Object && p->GetObject ? p->GetObject(*target) : nullptr;
    if (!sub) throw EPropertyError("Property " + parts[i] + " of " + target->ClassName() + " has no sub-properties");
    target = sub;
  }
  return {nullptr, nullptr}; // not reached: SplitString gives at least one part
}

// Null means the property is no object or holds none at present; a path that does not resolve
// throws instead.
TPersistent* PropertyObject(TPersistent& Instance, const String& Path)
{
  const auto [target, prop] = ResolvePropertyPath(Instance, Path);
  if (prop->Kind != TPropKind::Object || !prop->GetObject) return nullptr;
  return prop->GetObject(*target);
}

String ColorNumberText(TColor Color)
{
  static const char digits[] = "0123456789ABCDEF";
  String out = "$";
  // Takes four bits at a time from the top, so there are eight digits with leading zeros kept:
  // 0xFF gives "$000000FF".
  for (int shift = 28; shift >= 0; shift -= 4) out += digits[(static_cast<std::uint32_t>(Color) >> shift) & 0xF];
  return out;
}

TColor PropertyColor(TPersistent& Instance, const String& Path)
{
  const auto [target, prop] = ResolvePropertyPath(Instance, Path);
  const TValue v = prop->Get(*target);
  // The getter may give a colour as a name or as a number; a name is looked up first.
  const auto named = v.Type == TValue::Kind::Ident ? IdentToColor(v.Str()) : std::nullopt;
  return named ? *named : static_cast<TColor>(v.Int());
}

bool InPropertySet(TPersistent& Instance, const String& ElementPath)
{
  // The last dot parts the element from its set: "Font.Style.fsBold" looks for fsBold in
  // Font.Style. The comparison is case-sensitive.
  const auto dot = ElementPath.rfind('.');
  if (dot == String::npos) return false;
  const auto [target, prop] = ResolvePropertyPath(Instance, ElementPath.substr(0, dot));
  const TValue v = prop->Get(*target);
  return std::find(v.Items().begin(), v.Items().end(), ElementPath.substr(dot + 1)) != v.Items().end();
}

// Returns whether the set changed. The value read is a local one, so an element is switched by
// building the whole new set and passing it to the setter.
bool SetPropertySetElement(TPersistent& Instance, const String& ElementPath, const String& Text)
{
  const auto dot = ElementPath.rfind('.');
  if (dot == String::npos) throw EPropertyError(ElementPath + " names no element of a set");
  const String element = ElementPath.substr(dot + 1);
  const auto [target, prop] = ResolvePropertyPath(Instance, ElementPath.substr(0, dot));
  TValue v = prop->Get(*target);
  const bool in = std::find(v.Items().begin(), v.Items().end(), element) != v.Items().end();
  const String t = TrimSpaces(Text);
  const bool on = SameText(t, "True");
  if (!on && !SameText(t, "False"))
    throw EPropertyError("Element " + element + " of " + String(prop->Name) + " is True or False, not " + Text);
  // The element is already as asked, so the setter is not called and the caller learns that
  // nothing changed.
  if (on == in) return false;
  std::vector<String> items = v.Items();
  if (on)
    items.push_back(element);
  else
    items.erase(std::remove(items.begin(), items.end(), element), items.end());
  prop->Set(*target, TValue::SetOf(std::move(items)));
  return true;
}

namespace {

constexpr const char* kNameRow = "Name";

// The whole path is compared, so "Font.Name" is an ordinary property. A class that publishes a
// Name of its own also goes the ordinary way.
bool IsNameRow(const TPersistent& Instance, const String& Path)
{
  return Path == kNameRow && Instance.InheritsFrom(TComponent::StaticClassInfo()) &&
         !Instance.ClassInfo().FindProperty(kNameRow);
}

// Doubles each quote inside the text, so it's becomes 'it''s'; ParseQuotedList undoes this.
String Quoted(const String& s)
{
  String out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

String ValueText(const TPropInfo& Prop, const TPersistent& Instance)
{
  switch (Prop.Kind) {
  case TPropKind::Object: {
    // The const_cast is there because GetObject takes a non-const object; here the result is only
    // read.
    TPersistent* sub = Prop.GetObject ? Prop.GetObject(const_cast<TPersistent&>(Instance)) : nullptr;
    // Gives a summary such as "(3 lines)", which ParseQuotedList refuses; StringListText makes the
    // form that can be edited.
    if (sub && sub->InheritsFrom(TStrings::StaticClassInfo())) {
      const int n = static_cast<const TStrings*>(sub)->Count();
      return n == 1 ? String("(1 line)") : "(" + IntToStr(n) + " lines)";
    }
    if (sub && sub->InheritsFrom(TBitmap::StaticClassInfo())) {
      const auto* b = static_cast<const TBitmap*>(sub);
      return b->Empty() ? String("(none)") : "(" + IntToStr(b->Width()) + " x " + IntToStr(b->Height()) + ")";
    }
    return "(" + (sub ? sub->ClassName() : String("none")) + ")";
  }
  case TPropKind::Event: return Prop.GetEvent ? Prop.GetEvent(Instance).MethodName() : String();
  default: break;
  }
  if (!Prop.Get) return String();
  const TValue v = Prop.Get(Instance);
  switch (v.Type) {
  case TValue::Kind::Integer:
    // The property's kind decides, not the value's: 255 shows as "$000000FF" for a colour and as
    // "255" otherwise.
    return Prop.Kind == TPropKind::Color ? ColorNumberText(static_cast<TColor>(v.Int())) : IntToStr(v.Int());
  case TValue::Kind::Ident:
  case TValue::Kind::String: return v.Str();
  case TValue::Kind::Set: {
    String out = "[";
    for (std::size_t i = 0; i < v.Items().size(); ++i) out += (i ? ", " : "") + v.Items()[i];
    return out + "]";
  }
  case TValue::Kind::List: {
    if (!v.IsStringList()) return FormValueText(v);
    String out;
    for (std::size_t i = 0; i < v.Elements().size(); ++i) out += (i ? " " : "") + Quoted(v.Elements()[i].Str());
    return out;
  }
  case TValue::Kind::Binary:
    return v.Bytes().empty() ? "(empty)" : "(" + IntToStr(static_cast<std::int64_t>(v.Bytes().size())) + " bytes)";
  default: return FormValueText(v);
  }
}

// Parses over the full 64-bit range, so a narrower range of the property is not checked here.
std::int64_t IntegerOf(const TPropInfo& Prop, const String& Text)
{
  std::int64_t v = 0;
  switch (ParseInteger(TrimSpaces(Text), std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), v)) {
  case TIntParse::Ok: return v;
  case TIntParse::OutOfRange: throw EPropertyError("'" + Text + "' is too large for property " + String(Prop.Name));
  case TIntParse::NotANumber: break;
  }
  throw EPropertyError("'" + Text + "' is not a valid integer value for property " + String(Prop.Name));
}

// Reads what Quoted writes: 'it''s' 'b' gives the two items it's and b. Blank text gives an empty
// list, while '' gives one empty item.
std::vector<String> ParseQuotedList(const TPropInfo& Prop, const String& Text)
{
  std::vector<String> items;
  std::size_t i = 0;
  auto bad = [&] {
    return EPropertyError("Property " + String(Prop.Name) + " takes its lines in quotes, as 'first' 'second'; not " +
                          Text);
  };
  for (;;) {
    while (i < Text.size() && std::isspace(static_cast<unsigned char>(Text[i]))) ++i;
    if (i >= Text.size()) break;
    if (Text[i] != '\'') throw bad();
    String item;
    for (++i;; ++i) {
      // The text ended before the closing quote.
      if (i >= Text.size()) throw bad();
      if (Text[i] == '\'') {
        // Two quotes in a row stand for one within the item; a single one ends it.
        if (i + 1 < Text.size() && Text[i + 1] == '\'') {
          item += '\'';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      item += Text[i];
    }
    items.push_back(std::move(item));
  }
  return items;
}

TValue ParseValue(const TPropInfo& Prop, const String& Text)
{
  switch (Prop.Kind) {
  case TPropKind::Integer: {
    // Some integers go by names as well (a font's DEFAULT_CHARSET): the property takes
    // or refuses the name.
    const String t = TrimSpaces(Text);
    // An identifier cannot begin with a digit or a sign, so "12" and "-1" go on to the number
    // parser.
    if (IsValidIdent(t)) return TValue::Ident(t);
    return TValue::Integer(IntegerOf(Prop, Text));
  }
  case TPropKind::Bool: {
    const String t = TrimSpaces(Text);
    if (SameText(t, "True")) return TValue::Ident("True");
    if (SameText(t, "False")) return TValue::Ident("False");
    throw EPropertyError("Property " + String(Prop.Name) + " is True or False, not " + Text);
  }
  // Passed on untrimmed, since spaces at either end are part of a string's value.
  case TPropKind::String: return TValue::Text(Text);
  case TPropKind::Enum: return TValue::Ident(TrimSpaces(Text));
  case TPropKind::Color: {
    const String t = TrimSpaces(Text);
    // The first character decides: a letter or underscore makes it a colour name, anything else,
    // such as "$00FF0000", must parse as a number.
    if (!t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return TValue::Ident(t);
    return TValue::Integer(IntegerOf(Prop, t));
  }
  case TPropKind::Set: {
    String t = TrimSpaces(Text);
    // The brackets are optional, so "a, b" and "[a, b]" give the same set.
    if (!t.empty() && t.front() == '[') t.erase(0, 1);
    if (!t.empty() && t.back() == ']') t.pop_back();
    std::vector<String> items;
    // Without this test "[]" would yield one empty item and be refused below instead of giving the
    // empty set.
    if (!TrimSpaces(t).empty()) {
      std::size_t start = 0;
      for (std::size_t comma; (comma = t.find(',', start)) != String::npos; start = comma + 1)
        items.push_back(TrimSpaces(t.substr(start, comma - start)));
      items.push_back(TrimSpaces(t.substr(start)));
    }
    // Catches stray commas: "[a,,b]" and "[a, ]" both leave an empty item.
    for (const String& item : items)
      if (item.empty()) throw EPropertyError("Property " + String(Prop.Name) + " takes a set as [a, b]; not " + Text);
    return TValue::SetOf(std::move(items));
  }
  case TPropKind::StringList: return TValue::List(ParseQuotedList(Prop, Text));
  case TPropKind::Object:
  case TPropKind::Binary:
  case TPropKind::Event: break;
  }
  throw EPropertyError("Property " + String(Prop.Name) + " cannot be edited as text");
}

// The form (or other root) whose published methods an event of Instance may name.
TPersistent* RootOf(TPersistent& Instance)
{
  if (!Instance.InheritsFrom(TComponent::StaticClassInfo())) return nullptr;
  // Climbs the owners but stops below Application, so a form that Application owns is itself the
  // root.
  auto* c = static_cast<TComponent*>(&Instance);
  while (c->GetOwner() && c->GetOwner() != static_cast<TComponent*>(Application)) c = c->GetOwner();
  return c;
}

// Empty text clears the event. The root is sought from Instance, not Target, because Target may be
// a nested object that is no component and so has no owner to climb.
void SetEventText(TPersistent& Instance, TPersistent& Target, const TPropInfo& Prop, const String& Text)
{
  const String name = TrimSpaces(Text);
  if (!name.empty() && !IsValidIdent(name))
    throw EPropertyError("'" + Text + "' is not a valid method name for event " + String(Prop.Name));
  TNotifyEvent event;
  if (!name.empty()) {
    TPersistent* root = RootOf(Instance);
    const TMethodInfo* method = root ? root->ClassInfo().FindMethod(name) : nullptr;
    // A name for which the root has no method is not refused: the event is then made from the name
    // alone.
    event = method ? method->Bind(*root) : TNotifyEvent(name, {});
  }
  Prop.SetEvent(Target, std::move(event));
}

} // namespace

// Events have a setter of their own, so Set says nothing about them. Object properties are false
// here, even string lists, which SetPropertyText accepts all the same.
bool IsEditableProperty(const TPropInfo& Prop)
{
  if (Prop.Kind == TPropKind::Event) return static_cast<bool>(Prop.SetEvent);
  return Prop.Set && Prop.Kind != TPropKind::Object && Prop.Kind != TPropKind::Binary;
}

String GetPropertyText(TPersistent& Instance, const String& Path)
{
  if (IsNameRow(Instance, Path)) return static_cast<const TComponent&>(Instance).GetName();
  const auto [target, prop] = ResolvePropertyPath(Instance, Path);
  return ValueText(*prop, *target);
}

// True for both forms a string list can take: a property of that kind, or an object property that
// currently holds a TStrings.
bool IsStringListProperty(TPersistent& Instance, const String& Path)
{
  if (IsNameRow(Instance, Path)) return false;
  const auto [target, prop] = ResolvePropertyPath(Instance, Path);
  if (prop->Kind == TPropKind::StringList) return true;
  TPersistent* sub = prop->Kind == TPropKind::Object && prop->GetObject ? prop->GetObject(*target) : nullptr;
  return sub && sub->InheritsFrom(TStrings::StaticClassInfo());
}

// The lines in the form SetPropertyText reads back for a string list; no lines give empty text,
// which parses to an empty list again.
String StringListText(const std::vector<String>& Lines)
{
  String out;
  for (std::size_t i = 0; i < Lines.size(); ++i) out += (i ? " " : "") + Quoted(Lines[i]);
  return out;
}

void SetPropertyText(TPersistent& Instance, const String& Path, const String& Text)
{
  if (IsNameRow(Instance, Path)) {
    static_cast<TComponent&>(Instance).SetName(TrimSpaces(Text));
    return;
  }
  const auto [target, prop] = ResolvePropertyPath(Instance, Path);
  // Must come before the editable test, which refuses every object property. IsStringListProperty
  // has also made sure that GetObject gives an object.
  if (prop->Kind == TPropKind::Object && IsStringListProperty(Instance, Path)) {
    // The text is parsed before Assign runs, so a missing quote throws and leaves the list as it
    // was.
    static_cast<TStrings*>(prop->GetObject(*target))->Assign(ParseQuotedList(*prop, Text));
    return;
  }
  if (!IsEditableProperty(*prop)) throw EPropertyError("Property " + Path + " cannot be edited as text");
  if (prop->Kind == TPropKind::Event) {
    SetEventText(Instance, *target, *prop, Text);
    return;
  }
  prop->Set(*target, ParseValue(*prop, Text));
}
