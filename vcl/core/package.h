#pragma once
// Packages: shared libraries of components that a design host loads. This header is
// what a package is built with: the package-information record, the entry points
// (VCL_PACKAGE) and RegisterComponents. The host side (the component palette and the
// package loader) is the design library's (design/palette.h, design/packages.h).
//
// A package is a shared library that exports four C functions, all defined by
// VCL_PACKAGE (below):
//
//   const TPackageInfo* VclPackageInfo();  the package-information record
//   void VclPackageLoad();                 runs its units' initialization, in order
//   void VclPackageUnload();               runs their finalization, in reverse order
//   void VclPackageRegister();             the package's Register procedure
//
// A host loads the library, checks the record (magic, format version, flags, the
// packages it requires), calls VclPackageLoad, then VclPackageRegister with the
// palette's registering package set (TComponentPalette::BeginRegistration), and finds
// each registered class's palette bitmap among the package's resources by the class
// name in capitals (a BITMAP resource "THERALD" for THerald). Unloading runs the same
// steps backwards.
//
//   // mypackage.cpp
//   static void Register() { RegisterComponents("Samples", {&TMyControl::StaticClassInfo()}); }
//   static const char* const Requires[] = {"vcl30", nullptr};
//   static const TPackageUnit Units[] = {{"MyUnit", nullptr, nullptr}, {}};
//   static const TPackageInfo Info = {kPackageMagic, kPackageFormat, pfDesignOnly, "MyPackage",
//                                     Requires, Units, Resources};
//   VCL_PACKAGE(Info, Register)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classes.h"
#include "vclexport.h"

class TClassInfo;

// ---- The package-information record ----------------------------------------------

// "VPKG" read as a little-endian number: tells a package record from stray data.
constexpr std::uint32_t kPackageMagic = 0x474B5056u;
// Layout version of TPackageInfo; a host loads only packages of its own format.
// When changing TPackageInfo, TPackageUnit or TPackageResource, raise it.
constexpr std::uint32_t kPackageFormat = 1;

enum TPackageFlag : std::uint32_t {
  pfDesignOnly = 1u << 0, // for design hosts only; applications never load it
  pfRunOnly = 1u << 1,    // for applications only; a design host refuses it
};

// A unit the package contains, with its initialization and finalization (either may
// be null: a unit with nothing to set up).
struct TPackageUnit {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

// Data the package carries: Type "BITMAP" is a BMP file image (with its file header).
struct TPackageResource {
  const char* Type;
  const char* Name;
  const std::uint8_t* Data;
  std::size_t Size;
};

struct TPackageInfo {
  std::uint32_t Magic;               // kPackageMagic
  std::uint32_t Format;              // kPackageFormat
  std::uint32_t Flags;               // TPackageFlag bits
  const char* Name;                  // the package's name, as other packages require it
  const char* const* Requires;       // names of required packages, null-terminated
  const TPackageUnit* Contains;      // contained units, ended by an entry without a name
  const TPackageResource* Resources; // ended by an entry without a name; may be null
};

// The name of the layer's own run-time package: every host has it, since it is the
// library the host itself runs on.
constexpr const char* kVclPackageName = "vcl30";

// Entry points of a package, as the host looks them up.
#define VCL_PACKAGE_INFO_SYMBOL "VclPackageInfo"
#define VCL_PACKAGE_LOAD_SYMBOL "VclPackageLoad"
#define VCL_PACKAGE_UNLOAD_SYMBOL "VclPackageUnload"
#define VCL_PACKAGE_REGISTER_SYMBOL "VclPackageRegister"

namespace package_detail {
inline void InitializeUnits(const TPackageInfo& Info)
{
  for (const TPackageUnit* u = Info.Contains; u && u->Name; ++u)
    if (u->Initialization) u->Initialization();
}
inline void FinalizeUnits(const TPackageInfo& Info)
{
  if (!Info.Contains) return;
  std::size_t n = 0;
  while (Info.Contains[n].Name) ++n;
  while (n > 0) {
    const TPackageUnit& u = Info.Contains[--n];
    if (u.Finalization) u.Finalization();
  }
}
} // namespace package_detail

// Defines the package's entry points for its information record Info and its
// Register procedure. Use once, in one source file of the package.
#define VCL_PACKAGE(Info, RegisterProc)                                                                                \
  extern "C" VCL_DECL_EXPORT const TPackageInfo* VclPackageInfo() { return &(Info); }                                  \
  extern "C" VCL_DECL_EXPORT void VclPackageLoad() { package_detail::InitializeUnits(Info); }                          \
  extern "C" VCL_DECL_EXPORT void VclPackageUnload() { package_detail::FinalizeUnits(Info); }                          \
  extern "C" VCL_DECL_EXPORT void VclPackageRegister() { RegisterProc(); }

// ---- Registration ----------------------------------------------------------------

// Puts Classes on the palette page Page of the design host that runs the package's
// Register procedure (RegisterComponentsProc). Raises EComponentError, registering
// nothing, when the host refuses the list, and outside a design host: a program that
// reads forms registers its classes with RegisterClass (typinfo.h) instead.
VCL_API void RegisterComponents(const String& Page, const std::vector<const TClassInfo*>& Classes);

// Where RegisterComponents hands the classes on; set by the design library's component
// palette while a design host has one, null in every other program.
using TRegisterComponentsProc = void (*)(const String& Page, const std::vector<const TClassInfo*>& Classes);
VCL_API extern TRegisterComponentsProc RegisterComponentsProc;
