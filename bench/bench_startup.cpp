// Starting Showcase's form against the same controls built directly with Qt: each
// program is run as a process of its own, alternately, for the time from its start
// to its first paint and the peak resident memory until then (each prints when it
// painted and what its peak was).
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchutil.h"
#include "child.h"

namespace {

struct Run {
  double Ms = 0;       // from the start of the process to the first paint
  double WindowMs = 0; // from the Qt application's making to the first paint
  double PeakKiB = 0;  // up to the first paint
};

bool RunOnce(const std::string& Program, Run& Out)
{
  bench::TChild child;
  const double started = bench::WallSeconds();
  if (!child.Start(Program)) return false;
  const std::string text = child.ReadAll();
  if (!child.Wait()) return false;
  double painted = 0;
  if (std::sscanf(text.c_str(), "%lf %lf %lf", &painted, &Out.WindowMs, &Out.PeakKiB) != 3) return false;
  Out.Ms = painted - started * 1e3;
  return Out.Ms > 0 && Out.PeakKiB > 0;
}

} // namespace

int RunStartup(int&, char**)
{
  const std::string showcase = bench::Beside("bench_startup_showcase"), qt = bench::Beside("bench_startup_qt");
  // Both programs on the one processor this starts on: moved between processors, a
  // run of either took anything from 1 to 1.5 times as long.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(std::max(0, sched_getcpu()), &one);
  sched_setaffinity(0, sizeof one, &one);
  struct TSeries {
    std::vector<double> Ms, WindowMs, PeakKiB;
  } ofShowcase, ofQt;
  Run r;
  // The first of each only brings the libraries and fonts into the page cache.
  if (!RunOnce(showcase, r) || !RunOnce(qt, r)) {
    std::fprintf(stderr, "startup: cannot run %s or %s\n", showcase.c_str(), qt.c_str());
    return 1;
  }
  const auto once = [&r](const std::string& Program, TSeries& Into) {
    if (!RunOnce(Program, r)) return false;
    Into.Ms.push_back(r.Ms);
    Into.WindowMs.push_back(r.WindowMs);
    Into.PeakKiB.push_back(r.PeakKiB);
    return true;
  };
  // Pairs of runs, each program first in every other pair, so that what one run leaves
  // in the caches falls on both alike. 60 pairs: with 25, two runs of the same trees
  // could differ by 0.02.
  for (int i = 0; i < 60; ++i) {
    const bool ran =
        i % 2 == 0 ? once(showcase, ofShowcase) && once(qt, ofQt) : once(qt, ofQt) && once(showcase, ofShowcase);
    if (!ran) return 1;
  }
  // Each Showcase run against the Qt run of its pair: a processor that is busier for a
  // while slows both of a pair alike.
  std::vector<double> pairs;
  for (std::size_t i = 0; i < ofShowcase.Ms.size(); ++i) pairs.push_back(ofShowcase.Ms[i] / ofQt.Ms[i]);
  bench::Figure("startup_ratio", bench::Median(pairs), 3);
  bench::Figure("rss_ratio", bench::Median(ofShowcase.PeakKiB) / bench::Median(ofQt.PeakKiB), 3);
  std::fprintf(stderr,
               "  startup: Showcase %.1f ms, %.0f KiB peak; Qt widgets %.1f ms, %.0f KiB peak (medians; their ratio "
               "%.3f); of that, from the Qt application to the first paint %.1f ms against %.1f ms\n",
               bench::Median(ofShowcase.Ms), bench::Median(ofShowcase.PeakKiB), bench::Median(ofQt.Ms),
               bench::Median(ofQt.PeakKiB), bench::Median(ofShowcase.Ms) / bench::Median(ofQt.Ms),
               bench::Median(ofShowcase.WindowMs), bench::Median(ofQt.WindowMs));
  return 0;
}
