// A shared library that is no package: it exports a function, but no package
// information.
extern "C" __attribute__((visibility("default"))) int NotAPackage() { return 1; }
