// Packages that a design host must refuse or treat with care, one per build switch:
//   PKG_RUNONLY       a run-time-only package
//   PKG_NEEDSMISSING  requires a package no host has
//   PKG_NEEDSHERALD   requires the package Herald
//   PKG_BADREGISTER   registers a class, then fails in Register
//   PKG_CLASHINGNAME  registers a class under the name of one of the layer's
#include "package.h"
#include "typinfo.h"

namespace {

class TProbe : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
};

const TClassInfo& TProbe::StaticClassInfo()
{
#ifdef PKG_CLASHINGNAME
  static const TClassInfo info("TPanel", &TComponent::StaticClassInfo(), FactoryOf<TProbe>());
#else
  static const TClassInfo info("TProbe", &TComponent::StaticClassInfo(), FactoryOf<TProbe>());
#endif
  return info;
}

void Register()
{
#if defined(PKG_BADREGISTER)
  RegisterComponents("Probes", {&TProbe::StaticClassInfo()});
  RegisterComponents("Probes", {nullptr});
#elif defined(PKG_CLASHINGNAME)
  RegisterComponents("Probes", {&TProbe::StaticClassInfo()});
#endif
}

#if defined(PKG_RUNONLY)
const char* const kName = "RunOnly";
const std::uint32_t kFlags = pfRunOnly;
const char* const kRequires[] = {kVclPackageName, nullptr};
#elif defined(PKG_NEEDSMISSING)
const char* const kName = "NeedsMissing";
const std::uint32_t kFlags = pfDesignOnly;
const char* const kRequires[] = {kVclPackageName, "nosuch30", nullptr};
#elif defined(PKG_NEEDSHERALD)
const char* const kName = "NeedsHerald";
const std::uint32_t kFlags = pfDesignOnly;
const char* const kRequires[] = {kVclPackageName, "Herald", nullptr};
#elif defined(PKG_BADREGISTER)
const char* const kName = "BadRegister";
const std::uint32_t kFlags = pfDesignOnly;
const char* const kRequires[] = {kVclPackageName, nullptr};
#elif defined(PKG_CLASHINGNAME)
const char* const kName = "ClashingName";
const std::uint32_t kFlags = pfDesignOnly;
const char* const kRequires[] = {kVclPackageName, nullptr};
#else
#error "choose the kind of test package"
#endif

const TPackageUnit kContains[] = {{"Probe", nullptr, nullptr}, {nullptr, nullptr, nullptr}};
const TPackageInfo kInfo = {kPackageMagic, kPackageFormat, kFlags, kName, kRequires, kContains, nullptr};

} // namespace

VCL_PACKAGE(kInfo, Register)
