/*
 * Opens package libraries with dlopen, checks them, runs their entry points and keeps a record of
 * each in load order. Load goes from the file to its entry points and information record, then has
 * the process-wide palette collect the classes that the package registers. Unload and UnloadAll
 * both end in Release, which lets the host drop its components, clears the palette, finalizes the
 * units and closes the library. That order matters, because the class information and the code
 * being run belong to the library.
 */
#include "packages.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "bitmap.h"

// One loaded package. Info and Finalize came from the library behind Handle, so neither may be
// used once Release has closed it.
struct TPackageManager::TLoaded {
  String Name;
  String Path;
  void* Handle = nullptr;
  const TPackageInfo* Info = nullptr;
  void (*Finalize)() = nullptr;
};

namespace {

// Walks a list that ends at the first entry with a null Name; a null list gives nullptr. Type and
// name must match exactly, case included, and the first match wins.
const TPackageResource* FindResource(const TPackageInfo& Info, const String& Type, const String& Name)
{
  for (const TPackageResource* r = Info.Resources; r && r->Name; ++r)
    if (r->Type && Type == r->Type && Name == r->Name) return r;
  return nullptr;
}

// Closes a library that was opened for a load that did not go through.
class TLibrary {
public:
  explicit TLibrary(void* Handle) : FHandle(Handle) {}
  ~TLibrary()
  {
    if (FHandle) dlclose(FHandle);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;
  void* Get() const { return FHandle; }
  // Hands the handle over and leaves null behind, so the destructor then closes nothing.
  void* Release() { return std::exchange(FHandle, nullptr); }

private:
  void* FHandle;
};

// A symbol that is not found comes back as a null function pointer, which Load tests before
// calling.
template <class F>
F Symbol(void* Handle, const char* Name)
{
  return reinterpret_cast<F>(dlsym(Handle, Name));
}

} // namespace

TPackageManager::TPackageManager() = default;

// Members outlive the destructor's body, so BeforeUnload still runs here; whatever it refers to
// must live at least as long as the manager.
TPackageManager::~TPackageManager() { UnloadAll(); }

String TPackageManager::Load(const String& Path)
{
  if (Path.empty()) throw EPackageError("Cannot load a package: no library was named");
  std::error_code ec;
  // With ec given, a path that cannot be examined yields false instead of a filesystem exception,
  // and ends in the same EPackageError.
  if (!std::filesystem::is_regular_file(Path, ec))
    throw EPackageError("Cannot load package " + Path + ": no such file");
  // Without a slash the loader would search the library path instead of opening the file.
  const String file = Path.find('/') == String::npos ? "./" + Path : Path;
  // Clears any earlier error, so that the text read below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes a missing symbol fail here rather than at some later call; RTLD_LOCAL keeps the
  // package's symbols from resolving those of libraries opened later. As lib is declared first, it
  // closes the library last, after undo has called into it.
  TLibrary lib(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!lib.Get()) {
    const char* why = dlerror();
    throw EPackageError("Cannot load package " + Path + ": " + (why ? why : "not a shared library"));
  }

  using TInfoProc = const TPackageInfo* (*)();
  using TProc = void (*)();
  const auto infoProc = Symbol<TInfoProc>(lib.Get(), VCL_PACKAGE_INFO_SYMBOL);
  if (!infoProc) throw EPackageError(Path + " is not a package: it has no package information");
  const auto loadProc = Symbol<TProc>(lib.Get(), VCL_PACKAGE_LOAD_SYMBOL);
  const auto unloadProc = Symbol<TProc>(lib.Get(), VCL_PACKAGE_UNLOAD_SYMBOL);
  const auto registerProc = Symbol<TProc>(lib.Get(), VCL_PACKAGE_REGISTER_SYMBOL);
  for (auto [proc, name] : {std::pair<bool, const char*>{loadProc != nullptr, VCL_PACKAGE_LOAD_SYMBOL},
                            {unloadProc != nullptr, VCL_PACKAGE_UNLOAD_SYMBOL},
                            {registerProc != nullptr, VCL_PACKAGE_REGISTER_SYMBOL}})
    if (!proc) throw EPackageError(Path + " is not a package: it lacks the entry point " + name);

  const TPackageInfo* info = infoProc();
  // Magic is compared before Format, and Format before the other fields, which are read only once
  // the record is known to have this host's layout.
  if (!info || info->Magic != kPackageMagic)
    throw EPackageError(Path + " is not a package: its package information is not valid");
  if (info->Format != kPackageFormat)
    throw EPackageError(Path + " is a package of format " + IntToStr(info->Format) + "; this host loads format " +
                        IntToStr(kPackageFormat) + " only");
  if (!info->Name || !*info->Name) throw EPackageError(Path + " is not a package: its package information has no name");

  const String name = info->Name;
  const String what = "Package " + name + " (" + Path + ")";
  // The refusals from here to the Requires check come before loadProc, so closing the library is
  // all the cleanup they need.
  if (info->Flags & pfRunOnly)
    throw EPackageError(what + " is a run-time package; only design-time packages can be installed");
  if (name == kVclPackageName) throw EPackageError(what + ": package " + name + " is part of this host already");
  if (IsLoaded(name)) throw EPackageError("Package " + name + " is already loaded (from " + PathOf(name) + ")");
  // The palette is the process's: a package another host of this process has loaded
  // is on it already.
  TComponentPalette& palette = TComponentPalette::Instance();
  if (!palette.PackageEntries(name).empty())
    throw EPackageError("Package " + name + " is already loaded by another design host of this program");
  // Requires may be null and otherwise ends with a null entry. The host's own package counts as
  // present, though it is never in FPackages.
  for (const char* const* r = info->Requires; r && *r; ++r)
    if (String(*r) != kVclPackageName && !IsLoaded(*r))
      throw EPackageError(what + " requires package " + *r + ", which is not loaded");

  try {
    loadProc();
  } catch (const std::exception& e) {
    throw EPackageError(what + ": initialization failed: " + ExceptionMessage(e));
  }

  // Undoes Register and the units' initialization when the load fails from here on.
  auto undo = [&] {
    // Also ends a registration that Register left by throwing; after a normal end it clears an
    // empty name again. The entries go before unloadProc runs, and an exception from that is
    // dropped so that the caller gets the first error.
    palette.EndRegistration();
    palette.RemovePackage(name);
    try {
      unloadProc();
    } catch (...) {
    }
  };
  // Register's classes reach the palette through RegisterComponents, which has no package
  // argument; the name set here is what ties them to this package.
  palette.BeginRegistration(name);
  try {
    registerProc();
  } catch (const std::exception& e) {
    undo();
    throw EPackageError(what + ": Register failed: " + ExceptionMessage(e));
  }
  palette.EndRegistration();

  // PackageEntries returns copies, so SetGlyph and undo can change the palette during the loop.
  for (const TPaletteEntry& e : palette.PackageEntries(name)) {
    // A class named TChart, for example, takes the "BITMAP" resource named "TCHART".
    const String resName = UpperCase(e.Class->Name());
    const TPackageResource* res = FindResource(*info, "BITMAP", resName);
    if (!res) continue; // the host shows its own icon
    auto glyph = std::make_shared<TBitmap>();
    try {
      glyph->LoadFromBMP(std::vector<std::uint8_t>(res->Data, res->Data + res->Size));
    } catch (const Exception& err) {
      undo();
      throw EPackageError(what + ": bitmap " + resName + ": " + err.Message());
    }
    palette.SetGlyph(*e.Class, std::move(glyph));
  }

  auto loaded = std::make_unique<TLoaded>();
  loaded->Name = name;
  loaded->Path = Path;
  loaded->Info = info;
  loaded->Finalize = unloadProc;
  // From here the record owns the handle and Release closes it.
  loaded->Handle = lib.Release();
  // Requires was checked against the packages already listed, so each package stands behind those
  // it needs and UnloadAll can take them from the back.
  FPackages.push_back(std::move(loaded));
  return name;
}

void TPackageManager::Unload(const String& Name)
{
  auto it = std::find_if(FPackages.begin(), FPackages.end(), [&](const auto& p) { return p->Name == Name; });
  if (it == FPackages.end()) throw EPackageError("Package " + Name + " is not loaded");
  // If B requires A, Unload("A") stops here and names B as the one to unload first; nothing has
  // been changed yet.
  for (const auto& other : FPackages)
    for (const char* const* r = other->Info->Requires; r && *r; ++r)
      if (Name == *r)
        throw EPackageError("Package " + Name + " is required by package " + other->Name + "; unload " + other->Name +
                            " first");
  // The record leaves the list before Release runs, so a BeforeUnload handler that calls IsLoaded
  // already gets false for this package.
  std::unique_ptr<TLoaded> p = std::move(*it);
  FPackages.erase(it);
  Release(*p);
}

void TPackageManager::UnloadAll()
{
  // Last loaded first: nothing loaded later can require a package loaded earlier.
  while (!FPackages.empty()) {
    std::unique_ptr<TLoaded> p = std::move(FPackages.back());
    FPackages.pop_back();
    Release(*p);
  }
}

void TPackageManager::Release(TLoaded& P)
{
  TComponentPalette& palette = TComponentPalette::Instance();
  std::vector<const TClassInfo*> classes;
  // Gathered before RemovePackage, after which the palette no longer knows which classes were the
  // package's.
  for (const TPaletteEntry& e : palette.PackageEntries(P.Name)) classes.push_back(e.Class);
  // The library is still open and its units are not yet finalized, so the host can run the
  // destructors of its components.
  if (BeforeUnload) BeforeUnload(P.Name, classes);
  palette.RemovePackage(P.Name);
  try {
    if (P.Finalize) P.Finalize();
  } catch (...) {
    // A failing finalization must not keep a library loaded whose classes are gone.
  }
  dlclose(P.Handle);
  P.Handle = nullptr;
}

// Compares names with case, unlike the palette's Find.
bool TPackageManager::IsLoaded(const String& Name) const
{
  return std::any_of(FPackages.begin(), FPackages.end(), [&](const auto& p) { return p->Name == Name; });
}

std::vector<String> TPackageManager::Loaded() const
{
  std::vector<String> names;
  for (const auto& p : FPackages) names.push_back(p->Name);
  return names;
}

// The record comes from the package's library, so the pointer must not be kept past the unloading
// of the package.
const TPackageInfo* TPackageManager::Info(const String& Name) const
{
  for (const auto& p : FPackages)
    if (p->Name == Name) return p->Info;
  return nullptr;
}

// Gives the path as it was passed to Load, without the "./" added for dlopen; empty for a package
// that is not loaded.
String TPackageManager::PathOf(const String& Name) const
{
  for (const auto& p : FPackages)
    if (p->Name == Name) return p->Path;
  return String();
}
