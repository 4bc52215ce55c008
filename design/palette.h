#pragma once
// The component palette of a design host: the classes that packages registered, by
// page. A program that uses the palette (Instance) is a design host: RegisterComponents
// (see package.h) puts classes on this palette from then on, one entry each, on the page
// named (created when absent), and registers them for form files. It raises
// EComponentError, registering nothing, for an empty page name, a null class, a class
// that cannot be created by name, a class already on the palette, a class listed
// twice, or a class whose name another class of the registry has.

#include <functional>
#include <memory>
#include <vector>

#include "classes.h"
#include "designexport.h"

class TBitmap;
class TClassInfo;

struct TPaletteEntry {
  const TClassInfo* Class = nullptr;
  String Page;
  String Package;                 // the package whose Register added it; empty outside any package
  std::shared_ptr<TBitmap> Glyph; // the palette bitmap; empty when the package has none
};

// The component palette: pages in the order they were created, each with its entries
// in the order they were registered.
class VCL_DESIGN_API TComponentPalette {
public:
  static TComponentPalette& Instance();

  std::vector<String> Pages() const;
  // Entries of Page (none for an unknown page).
  std::vector<TPaletteEntry> Entries(const String& Page) const;
  // Entries that Package registered.
  std::vector<TPaletteEntry> PackageEntries(const String& Package) const;
  // The entry of the class named ClassName (case-insensitive), or nullptr.
  const TPaletteEntry* Find(const String& ClassName) const;
  int Count() const { return static_cast<int>(FEntries.size()); }

  // Entries added until EndRegistration belong to Package.
  void BeginRegistration(const String& Package);
  void EndRegistration();
  const String& RegisteringPackage() const { return FRegistering; }

  void Add(const String& Page, const TClassInfo& Class);
  void SetGlyph(const TClassInfo& Class, std::shared_ptr<TBitmap> Glyph);
  // Takes Package's entries off the palette (and out of the class registry); a page
  // left without entries goes too.
  void RemovePackage(const String& Package);

  // Runs after every change, for views of the palette. Returns a key for Unsubscribe.
  int Subscribe(std::function<void()> Changed);
  void Unsubscribe(int Key);

private:
  // Made on the first call of Instance; takes RegisterComponents's calls from then on.
  TComponentPalette();
  ~TComponentPalette();
  void Changed();

  std::vector<String> FPages;
  std::vector<TPaletteEntry> FEntries;
  String FRegistering;
  std::vector<std::pair<int, std::function<void()>>> FSubscribers;
  int FNextKey = 1;
};
