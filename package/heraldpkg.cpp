// The design-time package Herald: the unit Herald, its Register procedure, the
// palette bitmap THERALD and the package information. Nothing else belongs here:
// the component's behaviour is all in the unit.
#include "herald.h"
#include "package.h"

// therald.grid, turned into a BMP file image at build time (see CMakeLists.txt).
extern const std::uint8_t THERALD_bmp[];
extern const std::size_t THERALD_bmp_size;

namespace {

void Register() { RegisterComponents("Specials", {&THerald::StaticClassInfo()}); }

const char* const kRequires[] = {kVclPackageName, nullptr};

// The unit has no initialization or finalization work.
const TPackageUnit kContains[] = {{"Herald", nullptr, nullptr}, {nullptr, nullptr, nullptr}};

const TPackageResource kResources[] = {{"BITMAP", "THERALD", THERALD_bmp, THERALD_bmp_size},
                                       {nullptr, nullptr, nullptr, 0}};

const TPackageInfo kPackageInfo = {kPackageMagic, kPackageFormat, pfDesignOnly, "Herald",
                                   kRequires,     kContains,      kResources};

} // namespace

VCL_PACKAGE(kPackageInfo, Register)
