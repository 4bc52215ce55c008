#pragma once
// The package loader: loading a package library, checking its information, running
// its Register procedure (its classes go on the component palette, and are registered
// for form files while it is loaded) and unloading it again (see package.h for the
// conventions a package follows). A design host loads packages through it, and so may
// any program that reads forms holding a package's components.

#include <functional>
#include <memory>
#include <vector>

#include "designexport.h"
#include "package.h"
#include "palette.h"

// A library that cannot be loaded as a design-time package, or a package that
// cannot be unloaded now. The message names the library and what was wrong.
class VCL_DESIGN_API EPackageError : public Exception {
public:
  using Exception::Exception;
};

class VCL_DESIGN_API TPackageManager {
public:
  TPackageManager();
  // Unloads every package, last loaded first.
  ~TPackageManager();
  TPackageManager(const TPackageManager&) = delete;
  TPackageManager& operator=(const TPackageManager&) = delete;

  // Loads the package library at Path, checks its information (a package record of
  // this host's format, design-time, every required package present), initializes its
  // units, runs its Register procedure once and gives each class it registered the
  // package's bitmap named after the class in capitals. Returns the package's name.
  // Raises EPackageError; a refused or failed load leaves nothing loaded or registered.
  String Load(const String& Path);
  // Frees what the host made of the package's classes (BeforeUnload), takes its
  // entries off the palette, finalizes its units and unloads the library. Raises
  // EPackageError for a package that is not loaded or that another loaded package
  // requires.
  void Unload(const String& Name);
  void UnloadAll();

  bool IsLoaded(const String& Name) const;
  // Names of the loaded packages, in load order.
  std::vector<String> Loaded() const;
  // The information record of a loaded package, or nullptr.
  const TPackageInfo* Info(const String& Name) const;
  String PathOf(const String& Name) const;

  // Runs before a package's library is unloaded, with the classes it registered: the
  // host frees every component of those classes, whose code is about to go.
  std::function<void(const String& Package, const std::vector<const TClassInfo*>& Classes)> BeforeUnload;

private:
  struct TLoaded;
  void Release(TLoaded& P);
  std::vector<std::unique_ptr<TLoaded>> FPackages;
};
