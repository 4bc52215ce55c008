#pragma once
// What the layer's shared library exports. It is built with hidden visibility: only
// the classes, functions and variables its public headers mark with VCL_API are part
// of its interface, and nothing that names a Qt type is (a test checks the library's
// dynamic symbols).

// Marks a symbol for the dynamic symbol table (also the entry points of a package).
#define VCL_DECL_EXPORT __attribute__((visibility("default")))

// The public interface of vcl30.
#define VCL_API VCL_DECL_EXPORT

// Internals that the tree's own tests and fuzzers drive directly, as qtbase's
// autotests do: exported only by a build that has them (VCL_EXPORT_INTERNALS, set by
// vcl/CMakeLists.txt when tests or fuzzers are built), hidden in every other.
#ifdef VCL_EXPORT_INTERNALS
#define VCL_AUTOTEST_EXPORT VCL_DECL_EXPORT
#else
#define VCL_AUTOTEST_EXPORT
#endif
