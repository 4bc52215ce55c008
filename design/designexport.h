#pragma once
// What the design library exports. Like the run-time layer (vclexport.h) it is built
// with hidden visibility: only what its public headers mark with VCL_DESIGN_API is
// part of its interface.

#include "vclexport.h"

#define VCL_DESIGN_API VCL_DECL_EXPORT
