#pragma once
// How a fuzz target reports a broken property: what broke and the input or output that
// shows it, then an abort, which libFuzzer takes for a crash and keeps the input of.

#include <cstdio>
#include <cstdlib>

#include "sysutils.h"

[[noreturn]] inline void Fault(const char* What, const String& Detail)
{
  std::fprintf(stderr, "FAULT: %s\n%s\n", What, Detail.c_str());
  std::abort();
}
