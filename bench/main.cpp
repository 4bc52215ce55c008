// herald_bench GROUP: prints the figures of one group as "name: value" lines.
#include <cstdio>
#include <cstring>

#include "application.h"
#include "benchmain.h"

// Matches the first argument against a table of groups and returns what the chosen group's
// function returns, or 2 before the application is initialised.
int main(int argc, char** argv)
{
  struct Group {
    const char* Name;
    int (*Run)(int&, char**);
  };
  static const Group kGroups[] = {{"wait", RunWait},       {"warning", RunWarning}, {"lookup", RunLookup},
                                  {"msgfile", RunMsgFile}, {"timing", RunTiming},   {"soak", RunSoak},
                                  {"startup", RunStartup}, {"wakeups", RunWakeups}};
  const Group* group = nullptr;
  // Without an argument nothing is compared, so group stays null and the usage text follows.
  for (const Group& g : kGroups)
    if (argc > 1 && std::strcmp(argv[1], g.Name) == 0) group = &g;
  if (!group) {
    // Written by hand, not built from kGroups: a new group must be added in both.
    std::fprintf(stderr, "usage: herald_bench wait|warning|lookup|msgfile|timing|soak|startup|wakeups\n");
    return 2;
  }
  Application->Initialize(argc, argv);
  return group->Run(argc, argv);
}
