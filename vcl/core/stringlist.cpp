/*
 * Holds the lines in one of two forms: as a loaded text in FText, whose lines are decoded on
 * request and kept in FMade, or as plain Strings in FItems. While FText is set it alone decides
 * the count and contents. Reading a single line keeps the loaded form, and Lines() converts the
 * whole list. Put, Add, Insert and Delete check any index, call Own() to move to FItems, edit,
 * then call Changed(). Clear and the assignments replace both forms outright.
 */
#include "stringlist.h"

#include "textfile_p.h"
#include "typinfo.h"

namespace {

TValue StringsGet(const TPersistent& o) { return TValue::List(static_cast<const TStrings&>(o).Lines()); }

// The value's kind is checked before the list is touched; the assignment then reports through
// OnChange like any other.
void StringsSet(std::string_view, TPersistent& o, const TValue& v)
{
  if (!v.IsStringList()) typinfo_detail::WrongType("Strings", "a list of strings", v);
  static_cast<TStrings&>(o).Assign(v.Strings());
}

// An empty list is not stored.
bool StringsStored(const TPropInfo&, const TPersistent& o) { return static_cast<const TStrings&>(o).Count() > 0; }

constexpr TPropInfo StringsProp()
{
  TPropInfo p;
  p.Name = "Strings";
  p.Kind = TPropKind::StringList;
  p.Get = &StringsGet;
  p.Set = {&StringsSet, "Strings"};
  p.Stored = &StringsStored;
  return p;
}

} // namespace

const TClassInfo& TStrings::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {StringsProp()};
  static const TClassInfo info("TStrings", &TPersistent::StaticClassInfo(), {}, props);
  return info;
}

const TClassInfo& TStringList::StaticClassInfo()
{
  static const TClassInfo info("TStringList", &TStrings::StaticClassInfo());
  return info;
}

TStrings::TStrings() = default;

TStrings::~TStrings() = default;

int TStrings::Count() const { return FText ? FText->Count() : static_cast<int>(FItems.size()); }

const String& TStrings::Strings(int Index) const
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  if (!FText) return FItems[static_cast<std::size_t>(Index)];
  const auto made = FMade.find(Index);
  if (made != FMade.end()) return made->second;
  // An unordered_map leaves its elements in place as it grows, so references handed out earlier
  // survive later insertions.
  return FMade.emplace(Index, FText->Line(Index)).first->second;
}

const std::vector<String>& TStrings::Lines() const
{
  MakeAll();
  return FItems;
}

// The Strings made so far stay where they are: references to them remain valid.
void TStrings::MakeAll() const
{
  if (!FText) return;
  std::vector<String> items;
  items.reserve(static_cast<std::size_t>(FText->Count()));
  for (int i = 0; i < FText->Count(); ++i) {
    const auto made = FMade.find(i);
    items.push_back(made != FMade.end() ? made->second : FText->Line(i));
  }
  // FItems is set and FText dropped only after every line is made, so an exception while decoding
  // leaves the list as it was.
  FItems = std::move(items);
  FText.reset();
}

void TStrings::Own()
{
  MakeAll();
  FMade.clear();
}

void TStrings::AssignText(std::shared_ptr<const textfile_detail::TTextLines> Text)
{
  FItems.clear();
  FMade.clear();
  FText = std::move(Text);
  Changed();
}

void TStrings::Put(int Index, const String& S)
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  Own();
  FItems[static_cast<std::size_t>(Index)] = S;
  Changed();
}

int TStrings::Add(const String& S)
{
  Own();
  FItems.push_back(S);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int Index, const String& S)
{
  // Index may equal Count(), which appends.
  if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  // Must come before FItems.begin() is taken, since it may replace the whole vector.
  Own();
  FItems.insert(FItems.begin() + Index, S);
  Changed();
}

void TStrings::Delete(int Index)
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  Own();
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStrings::Clear()
{
  if (Count() == 0) return;
  // The loaded text is dropped without first making its lines into Strings.
  FText.reset();
  FMade.clear();
  FItems.clear();
  Changed();
}

int TStrings::IndexOf(const String& S) const
{
  const std::vector<String>& items = Lines();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == S) return static_cast<int>(i);
  // The comparison is exact, case included, and the first of several equal lines wins.
  return -1;
}

String TStrings::GetText() const
{
  String text;
  for (const auto& s : Lines()) {
    text += s;
    text += '\n';
  }
  // Lines "a" and "b" give "a\nb\n", whatever line ends a loaded file had; an empty list gives an
  // empty text.
  return text;
}

void TStrings::Assign(const TPersistent& Source)
{
  if (!Source.InheritsFrom(TStrings::StaticClassInfo())) {
    TPersistent::Assign(Source);
    return;
  }
  if (&Source == this) return;
  const auto& source = static_cast<const TStrings&>(Source);
  // A loaded text never changes, so both lists can share it. It carries the rules it was split by,
  // and this list's FTextRules stay as they are.
  if (source.FText)
    AssignText(source.FText);
  else
    Assign(source.FItems);
}

void TStrings::Assign(const std::vector<String>& Lines)
{
  FText.reset();
  FMade.clear();
  FItems = Lines;
  Changed();
}

void TStrings::Assign(std::vector<String>&& Lines)
{
  FText.reset();
  FMade.clear();
  FItems = std::move(Lines);
  Changed();
}

void TStrings::Changed()
{
  if (OnChange) OnChange(this);
}
