/*
 * Implements an observable list of strings over one vector, and publishes its lines as a single
 * property for the form reader and writer. The mutating methods check the index where they take
 * one, alter the vector and then call Changed, which runs the OnChange handler. Loading and
 * property setting replace all lines through Assign, so they notify once and not per line.
 */
#include "stringlist.h"

#include "typinfo.h"

namespace {

TPropInfo StringsProp()
{
  TPropInfo p;
  p.Name = "Strings";
  p.Kind = TPropKind::StringList;
  p.Get = [](const TPersistent& o) { return TValue::List(static_cast<const TStrings&>(o).Lines()); };
  p.Set = [](TPersistent& o, const TValue& v) {
    if (!v.IsStringList()) typinfo_detail::WrongType("Strings", "a list of strings", v);
    static_cast<TStrings&>(o).Assign(v.Strings());
  };
  // An empty list is not stored.
  p.Stored = [](const TPersistent& o) { return static_cast<const TStrings&>(o).Count() > 0; };
  return p;
}

} // namespace

const TClassInfo& TStrings::StaticClassInfo()
{
  static const TClassInfo info("TStrings", &TPersistent::StaticClassInfo(), {}, {StringsProp()});
  return info;
}

const TClassInfo& TStringList::StaticClassInfo()
{
  static const TClassInfo info("TStringList", &TStrings::StaticClassInfo());
  return info;
}

TStrings::~TStrings() = default;

const String& TStrings::Strings(int Index) const
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FItems[static_cast<std::size_t>(Index)];
}

void TStrings::Put(int Index, const String& S)
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  FItems[static_cast<std::size_t>(Index)] = S;
  Changed();
}

int TStrings::Add(const String& S)
{
  FItems.push_back(S);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int Index, const String& S)
{
  // Index may equal Count, which appends; the other index checks stop at Count - 1.
  if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  FItems.insert(FItems.begin() + Index, S);
  Changed();
}

void TStrings::Delete(int Index)
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStrings::Clear()
{
  // Clearing an empty list is no change, so OnChange stays quiet.
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStrings::IndexOf(const String& S) const
{
  // Compares byte for byte, so case matters, and finds the first of several equal lines.
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == S) return static_cast<int>(i);
  return -1;
}

String TStrings::GetText() const
{
  String text;
  for (const auto& s : FItems) {
    text += s;
    text += '\n';
  }
  return text;
}

void TStrings::Assign(const TPersistent& Source)
{
  if (!Source.InheritsFrom(TStrings::StaticClassInfo())) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning a list to itself changes nothing and does not notify.
  if (&Source == this) return;
  Assign(static_cast<const TStrings&>(Source).FItems);
}

void TStrings::Assign(const std::vector<String>& Lines)
{
  FItems = Lines;
  Changed();
}

void TStrings::Assign(std::vector<String>&& Lines)
{
  // Takes over the caller's storage instead of copying the lines, which suits a freshly split
  // file.
  FItems = std::move(Lines);
  Changed();
}

void TStrings::Changed()
{
  // Runs after the vector was altered, so a handler sees the new lines; if it throws, the change
  // remains.
  if (OnChange) OnChange(this);
}
