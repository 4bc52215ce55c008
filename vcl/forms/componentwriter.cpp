// The form writer: components to the tree of their form file, with what was kept from
// the file they were read from put back where it stood.
#include "formfile.h"

#include <algorithm>
#include <optional>

#include "formfile_p.h"
#include "typinfo.h"

using namespace formfile_detail;

namespace {

[[noreturn]] void TooDeep()
{
  throw Exception("Components nested too deeply to write (more than " + IntToStr(kMaxObjectDepth) + " levels)");
}

// Puts each kept element after the written one that stood closest before it in the
// file (Place: positions in the file; a written element without one is no anchor), or
// in front of all when none did.
template <class E>
std::vector<E> Merge(std::vector<std::pair<std::optional<std::size_t>, E>> Written,
                     const std::vector<std::pair<std::size_t, const E*>>& Kept)
{
  if (Kept.empty()) {
    std::vector<E> out;
    out.reserve(Written.size());
    for (auto& w : Written) out.push_back(std::move(w.second));
    return out;
  }
  // anchors[i + 1]: the kept elements that follow written element i; anchors[0] lead.
  std::vector<std::vector<const E*>> anchors(Written.size() + 1);
  for (const auto& [place, element] : Kept) {
    std::size_t anchor = 0;
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < Written.size(); ++i) {
      const auto& at = Written[i].first;
      if (at && *at < place && (!best || *at > *best)) {
        best = at;
        anchor = i + 1;
      }
    }
    anchors[anchor].push_back(element);
  }
  std::vector<E> out;
  for (const E* e : anchors[0]) out.push_back(*e);
  for (std::size_t i = 0; i < Written.size(); ++i) {
    out.push_back(std::move(Written[i].second));
    for (const E* e : anchors[i + 1]) out.push_back(*e);
  }
  return out;
}

// Puts the properties that the file held in the order it held them (another
// environment's order is not changed by a reading and writing); one that the file did
// not hold follows the property before it in the table, or leads where none is.
void InFileOrder(std::vector<std::pair<std::optional<std::size_t>, TFormProperty>>& Props)
{
  struct TKey {
    std::size_t After; // 0: leads; else 1 + the place in the file it follows or has
    bool New;
    std::size_t Table;
  };
  std::vector<TKey> keys;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < Props.size(); ++i) {
    const auto& place = Props[i].first;
    if (place) last = place;
    keys.push_back(TKey{place ? *place + 1 : (last ? *last + 1 : 0), !place, i});
  }
  std::vector<std::size_t> order(Props.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const TKey &x = keys[a], &y = keys[b];
    if (x.After != y.After) return x.After < y.After;
    if (x.New != y.New) return !x.New;
    return x.Table < y.Table;
  });
  std::vector<std::pair<std::optional<std::size_t>, TFormProperty>> sorted;
  sorted.reserve(Props.size());
  for (std::size_t i : order) sorted.push_back(std::move(Props[i]));
  Props = std::move(sorted);
}

class TTreeWriter {
public:
  explicit TTreeWriter(const TComponent& Root) : FRoot(Root) {}

  TFormObject WriteObject(const TComponent& C, int Level)
  {
    // Anything deeper could not be read back; a GetChildren that lists an ancestor would
    // otherwise recurse until the stack ends.
    if (Level >= kMaxObjectDepth) TooDeep();
    const TKeptFormData* kept = C.KeptFormData();
    TFormObject o;
    o.Name = C.GetName();
    o.ClassName = kept && !kept->ClassName.empty() ? kept->ClassName : C.ClassName();
    if (kept) {
      o.Kind = kept->Kind;
      o.ChildPos = kept->ChildPos;
    }

    // Properties only read through the table; the accessors take non-const objects.
    std::vector<std::pair<std::optional<std::size_t>, TFormProperty>> props;
    WriteProperties(const_cast<TComponent&>(C), kept, String(), 0, props);
    std::vector<std::pair<std::size_t, const TFormProperty*>> keptProps;
    if (kept) {
      for (auto& [place, p] : props)
        for (std::size_t i = 0; i < kept->PropertyOrder.size() && !place; ++i)
          if (SameText(kept->PropertyOrder[i], p.Name)) place = i;
      for (const TKeptProperty& k : kept->Properties) keptProps.emplace_back(k.Place, &k.Property);
      InFileOrder(props);
    }
    if (kept && !kept->Invalid.empty()) {
      // A value the property did not take stands in the file while the property keeps
      // the value it had after the read; once that changes, the new value is written.
      for (const auto& invalid : kept->Invalid) {
        const String& name = invalid.first;
        const std::optional<TValue> now = PropertyValue(const_cast<TComponent&>(C), name);
        const bool unchanged = !now || *now == invalid.second;
        if (unchanged) {
          props.erase(std::remove_if(props.begin(), props.end(),
                                     [&](const auto& p) { return SameText(p.second.Name, name); }),
                      props.end());
        } else {
          keptProps.erase(std::remove_if(keptProps.begin(), keptProps.end(),
                                         [&](const auto& k) { return SameText(k.second->Name, name); }),
                          keptProps.end());
        }
      }
    }
    o.Properties = Merge(std::move(props), keptProps);

    std::vector<std::pair<std::optional<std::size_t>, TFormObject>> children;
    C.GetChildren(
        [&](TComponent* Child) {
          const TKeptFormData* k = Child->KeptFormData();
          children.emplace_back(k ? std::optional<std::size_t>(k->Place) : std::nullopt,
                                WriteObject(*Child, Level + 1));
        },
        const_cast<TComponent*>(&FRoot));
    std::vector<std::pair<std::size_t, const TFormObject*>> keptObjects;
    if (kept)
      for (const TKeptObject& k : kept->Objects) keptObjects.emplace_back(k.Place, &k.Object);
    o.Children = Merge(std::move(children), keptObjects);
    return o;
  }

private:
  // Whether a StoredAsRead property that the file did not hold still has the value it
  // had then.
  static bool StillAbsent(const TPropInfo& P, const TPersistent& Obj, const TKeptFormData* Kept)
  {
    if (!P.StoredAsRead || !Kept) return false;
    for (const auto& [name, value] : Kept->Absent)
      if (name == P.Name) return P.Get(Obj) == value;
    return false;
  }

  void WriteProperties(TPersistent& Obj, const TKeptFormData* Kept, const String& Prefix, int Depth,
                       std::vector<std::pair<std::optional<std::size_t>, TFormProperty>>& Out)
  {
    if (Depth >= kMaxObjectDepth) TooDeep();
    for (const TPropInfo& p : Obj.ClassInfo().Properties()) {
      if (!p.IsStored(Obj)) continue;
      if (p.Kind == TPropKind::Object) {
        if (TPersistent* sub = p.GetObject ? p.GetObject(Obj) : nullptr)
          WriteProperties(*sub, nullptr, Prefix + String(p.Name) + ".", Depth + 1, Out);
        continue;
      }
      if (!p.Get || (Depth == 0 && StillAbsent(p, Obj, Kept))) continue;
      TValue v = p.Get(Obj);
      if (Depth == 0 && Kept)
        for (const auto& r : Kept->AsRead)
          if (r.Name == p.Name && r.AfterRead == v) v = r.InFile;
      // An enumeration value without a name has nothing a reader could take back.
      if (v.Type == TValue::Kind::Ident && v.Str().empty()) continue;
      Out.emplace_back(std::nullopt, TFormProperty{Prefix + String(p.Name), std::move(v), 0});
    }
  }

  const TComponent& FRoot;
};

} // namespace

namespace formfile_detail {

std::optional<TValue> PropertyValue(TPersistent& Object, const String& Name)
{
  TPersistent* target = &Object;
  const std::vector<String> parts = SplitString(Name, '.');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const TPropInfo* p = target->ClassInfo().FindProperty(parts[i]);
    if (!p) return std::nullopt;
    if (i + 1 == parts.size()) {
      if (!p->Get || p->Kind == TPropKind::Object || p->Kind == TPropKind::Event) return std::nullopt;
      return p->Get(*target);
    }
    if (p->Kind != TPropKind::Object || !p->GetObject || !(target = p->GetObject(*target))) return std::nullopt;
  }
  return std::nullopt;
}

} // namespace formfile_detail

TFormObject WriteComponentTree(const TComponent& Root) { return TTreeWriter(Root).WriteObject(Root, 0); }

String WriteComponentText(const TComponent& Root) { return FormToText(WriteComponentTree(Root)); }

String WriteComponentBinary(const TComponent& Root) { return FormToBinary(WriteComponentTree(Root)); }
