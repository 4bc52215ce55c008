// What the layer adds to starting a program: Showcase's form against the same controls
// built directly with Qt, from the start of the process to its first paint, on the
// offscreen platform and on X11. Each round runs Showcase once and the Qt program twice,
// in an order shuffled anew every round; the figure is the median over the rounds of
// Showcase's time minus that of the Qt program's first run, and beside it the same
// median for the Qt program's second run against its first (the same program against
// itself), which shows how finely the harness resolves. Each program prints when it
// painted and its peak resident memory until then.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchutil.h"
#include "child.h"
#include "display.h"

namespace {

constexpr int kRounds = 200;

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

struct TResult {
  std::vector<double> Added, SameAgainst, ShowcaseMs, QtMs, ShowcaseKiB, QtKiB;
};

bool Rounds(TResult& R)
{
  const std::string showcase = bench::Beside("bench_startup_showcase"), qt = bench::Beside("bench_startup_qt");
  Run r;
  // The first of each only brings the libraries and fonts into the page cache.
  if (!RunOnce(showcase, r) || !RunOnce(qt, r)) {
    std::fprintf(stderr, "startup: cannot run %s or %s\n", showcase.c_str(), qt.c_str());
    return false;
  }
  std::mt19937 rng(26);
  int order[3] = {0, 1, 2}; // Showcase, the Qt program, the Qt program again
  for (int i = 0; i < kRounds; ++i) {
    std::shuffle(std::begin(order), std::end(order), rng);
    Run runs[3];
    for (int k : order)
      if (!RunOnce(k == 0 ? showcase : qt, runs[k])) return false;
    R.Added.push_back(runs[0].Ms - runs[1].Ms);
    R.SameAgainst.push_back(runs[2].Ms - runs[1].Ms);
    R.ShowcaseMs.push_back(runs[0].Ms);
    R.QtMs.push_back(runs[1].Ms);
    R.ShowcaseKiB.push_back(runs[0].PeakKiB);
    R.QtKiB.push_back(runs[1].PeakKiB);
  }
  return true;
}

} // namespace

int RunStartup(int&, char**)
{
  // The X server first, free to run on any processor, as a desktop's does.
  bench::TPlatforms platforms;
  if (!platforms.StartX11()) {
    std::fprintf(stderr, "startup: cannot start Xvfb\n");
    return 1;
  }
  // Every program on the one processor this starts on: moved between processors, a
  // run of either took anything from 1 to 1.5 times as long.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(std::max(0, sched_getcpu()), &one);
  sched_setaffinity(0, sizeof one, &one);
  for (const std::string platform : {"offscreen", "x11"}) {
    platforms.Use(platform);
    TResult r;
    if (!Rounds(r)) return 1;
    const std::string name = "startup_added_ms_" + platform, aa = "startup_aa_ms_" + platform;
    bench::Figure(name.c_str(), bench::Median(r.Added), 3, "<= 1.5");
    bench::Figure(aa.c_str(), bench::Median(r.SameAgainst), 3, "(the harness's resolution)");
    const std::string rss = platform == "offscreen" ? "rss_ratio" : "rss_ratio_" + platform;
    bench::Figure(rss.c_str(), bench::Median(r.ShowcaseKiB) / bench::Median(r.QtKiB), 3, "<= 1.05");
    std::fprintf(stderr,
                 "  startup on %s: Showcase %.1f ms, %.0f KiB peak; Qt widgets %.1f ms, %.0f KiB peak (medians of %d "
                 "rounds); per-round differences: Showcase - Qt p10 %.2f, p90 %.2f ms; Qt - Qt p10 %.2f, p90 %.2f ms\n",
                 platform.c_str(), bench::Median(r.ShowcaseMs), bench::Median(r.ShowcaseKiB), bench::Median(r.QtMs),
                 bench::Median(r.QtKiB), kRounds, bench::Percentile(r.Added, 10), bench::Percentile(r.Added, 90),
                 bench::Percentile(r.SameAgainst, 10), bench::Percentile(r.SameAgainst, 90));
  }
  platforms.Use("offscreen");
  return 0;
}
