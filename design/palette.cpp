/*
 * Keeps the registered component classes as one flat list of entries beside a list of page names,
 * and puts each added class into the class registry as well. While the single palette lives,
 * RegisterComponents calls arrive at PutOnPalette, which checks a whole list before adding it.
 * Entries added between BeginRegistration and EndRegistration carry the package's name, by which
 * RemovePackage finds them again. Adding, setting a glyph and removing end by telling the
 * subscribers.
 */
#include "palette.h"

#include <algorithm>

#include "bitmap.h"
#include "package.h"
#include "typinfo.h"

namespace {

void PutOnPalette(const String& Page, const std::vector<const TClassInfo*>& Classes)
{
  TComponentPalette& palette = TComponentPalette::Instance();
  // Everything is checked before anything is added: a bad list registers nothing.
  if (Page.empty()) throw EComponentError("RegisterComponents needs a palette page name");
  for (std::size_t i = 0; i < Classes.size(); ++i) {
    const TClassInfo* c = Classes[i];
    if (!c)
      throw EComponentError("RegisterComponents: class " + IntToStr(static_cast<std::int64_t>(i) + 1) + " of page " +
                            Page + " is null");
    if (!c->CanCreate()) throw EComponentError("Class " + c->Name() + " cannot be created and so cannot be registered");
    if (palette.Find(c->Name()))
      throw EComponentError("A component class named " + c->Name() + " is already registered");
    // Another class of that name (one of the layer's, say) would be lost to form files.
    if (const TClassInfo* known = FindClass(c->Name()); known && known != c)
      throw EComponentError("A class named " + c->Name() + " is already registered");
    // Find sees only what is already on the palette, so repeats inside the list are looked for
    // here: with TFoo and TFOO, i = 1 meets j = 0 and raises while nothing has been added.
    for (std::size_t j = 0; j < i; ++j)
      if (Classes[j] && SameText(Classes[j]->Name(), c->Name()))
        throw EComponentError("Class " + c->Name() + " is listed twice for page " + Page);
  }
  // Add tells the subscribers for each class: a list of three runs them three times.
  for (const TClassInfo* c : Classes) palette.Add(Page, *c);
}

} // namespace

// A program that has a palette is a design host: packages' registrations come here.
TComponentPalette::TComponentPalette() { RegisterComponentsProc = PutOnPalette; }

// The hook must not outlast the palette, since PutOnPalette works on the instance.
TComponentPalette::~TComponentPalette() { RegisterComponentsProc = nullptr; }

TComponentPalette& TComponentPalette::Instance()
{
  static TComponentPalette palette;
  return palette;
}

std::vector<String> TComponentPalette::Pages() const { return FPages; }

std::vector<TPaletteEntry> TComponentPalette::Entries(const String& Page) const
{
  std::vector<TPaletteEntry> out;
  for (const auto& e : FEntries)
    if (e.Page == Page) out.push_back(e);
  return out;
}

std::vector<TPaletteEntry> TComponentPalette::PackageEntries(const String& Package) const
{
  std::vector<TPaletteEntry> out;
  for (const auto& e : FEntries)
    if (e.Package == Package) out.push_back(e);
  return out;
}

// The pointer leads into FEntries, so it holds only until an entry is added or removed.
const TPaletteEntry* TComponentPalette::Find(const String& ClassName) const
{
  for (const auto& e : FEntries)
    if (SameText(e.Class->Name(), ClassName)) return &e;
  return nullptr;
}

// Calls do not nest: a second name replaces the first, and EndRegistration leaves none.
void TComponentPalette::BeginRegistration(const String& Package) { FRegistering = Package; }

void TComponentPalette::EndRegistration() { FRegistering.clear(); }

// Checks nothing itself; PutOnPalette has refused bad classes by then.
void TComponentPalette::Add(const String& Page, const TClassInfo& Class)
{
  if (std::find(FPages.begin(), FPages.end(), Page) == FPages.end()) FPages.push_back(Page);
  FEntries.push_back(TPaletteEntry{&Class, Page, FRegistering, nullptr});
  RegisterClass(Class);
  Changed();
}

void TComponentPalette::SetGlyph(const TClassInfo& Class, std::shared_ptr<TBitmap> Glyph)
{
  for (auto& e : FEntries)
    if (e.Class == &Class) e.Glyph = std::move(Glyph);
  Changed();
}

void TComponentPalette::RemovePackage(const String& Package)
{
  bool removed = false;
  for (auto it = FEntries.begin(); it != FEntries.end();) {
    if (it->Package == Package) {
      // The class information lives in the package's library, which goes next.
      UnRegisterClass(*it->Class);
      it = FEntries.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  // Runs after the entries are gone, as a page shared with another package has to stay.
  FPages.erase(std::remove_if(FPages.begin(), FPages.end(),
                              [this](const String& page) {
                                return std::none_of(FEntries.begin(), FEntries.end(),
                                                    [&](const TPaletteEntry& e) { return e.Page == page; });
                              }),
               FPages.end());
  if (removed) Changed();
}

int TComponentPalette::Subscribe(std::function<void()> Changed)
{
  FSubscribers.emplace_back(FNextKey, std::move(Changed));
  // Keys count up from 1 and are not given out again after Unsubscribe.
  return FNextKey++;
}

void TComponentPalette::Unsubscribe(int Key)
{
  FSubscribers.erase(
      std::remove_if(FSubscribers.begin(), FSubscribers.end(), [Key](const auto& s) { return s.first == Key; }),
      FSubscribers.end());
}

void TComponentPalette::Changed()
{
  // A view told of the change may unsubscribe itself or another view meanwhile.
  std::vector<int> keys;
  // Keys are listed first and looked up again one by one: if subscriber 1 removes 2, the search
  // for 2 finds nothing and 3 still runs.
  for (const auto& s : FSubscribers) keys.push_back(s.first);
  for (int key : keys) {
    auto it = std::find_if(FSubscribers.begin(), FSubscribers.end(), [key](const auto& s) { return s.first == key; });
    if (it == FSubscribers.end()) continue;
    // A copy, because a subscriber that removes itself destroys the stored function while it runs.
    const std::function<void()> changed = it->second;
    if (changed) changed();
  }
}
