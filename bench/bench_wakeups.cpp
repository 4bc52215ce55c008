// How often Showcase wakes up on the real clock, every thread of it counted: idle, and
// while a display is being timed, on the offscreen platform and on X11. Showcase runs as
// a process of its own; the voluntary context switches of each of its threads (each
// sleep a thread wakes from) are read from outside (/proc/PID/task/*/status), so that
// the counting wakes nothing in it. The programs of both platforms run side by side.
#include <dirent.h>
#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "benchmain.h"
#include "benchutil.h"
#include "child.h"
#include "display.h"

namespace {

// How long the program is left after its first paint before the idle count starts:
// Qt's pixmap cache, which holds what the style drew, looks for pixmaps to drop 30 s
// after its first one, once; a program written with Qt alone wakes for it as well.
constexpr double kIdleSettleSeconds = 35;
// While a display is being timed, the count starts a second after the first paint.
constexpr double kShowingSettleSeconds = 1;
constexpr double kIdleSeconds = 60, kShowingSeconds = 10;

// The voluntary switches of each thread of Pid that lives now, by thread id.
using TSwitches = std::map<std::string, long>;
TSwitches VoluntarySwitches(pid_t Pid)
{
  TSwitches counts;
  const std::string tasks = "/proc/" + std::to_string(Pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return counts;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + e->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) counts[e->d_name] = std::atol(line.c_str() + 24);
  }
  closedir(dir);
  return counts;
}

// The wake-ups between two readings: each thread's since the first, all of a thread
// started meanwhile. -1 when the process was not there to read.
long Between(const TSwitches& Before, const TSwitches& After)
{
  if (Before.empty() || After.empty()) return -1;
  long sum = 0;
  for (const auto& [tid, n] : After) {
    const auto was = Before.find(tid);
    sum += n - (was == Before.end() ? 0 : was->second);
  }
  return sum;
}

void Sleep(double Seconds)
{
  timespec ts{static_cast<time_t>(Seconds),
              static_cast<long>((Seconds - static_cast<double>(static_cast<time_t>(Seconds))) * 1e9)};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

struct TCount {
  long Settling = -1; // before the count
  long Counted = -1;
};

// The wake-ups of Showcase over Seconds after Settle, in the given mode, one program on
// each platform at the same time; -1 where one could not be run.
void WakeUps(const bench::TPlatforms& Platforms, const char* Mode, double Settle, double Seconds, TCount (&Out)[2])
{
  bench::TChild children[2];
  TSwitches painted[2], before[2], after[2];
  const char* const names[2] = {"offscreen", "x11"};
  for (int k = 0; k < 2; ++k) {
    Platforms.Use(names[k]);
    if (!children[k].Start(bench::Beside("bench_idle_showcase"), {Mode})) continue;
    if (children[k].ReadLine() == "ready") painted[k] = VoluntarySwitches(children[k].Pid);
  }
  Platforms.Use("offscreen");
  Sleep(Settle);
  for (int k = 0; k < 2; ++k) before[k] = VoluntarySwitches(children[k].Pid);
  Sleep(Seconds);
  for (int k = 0; k < 2; ++k) after[k] = VoluntarySwitches(children[k].Pid);
  for (int k = 0; k < 2; ++k) {
    if (children[k].Pid <= 0) continue;
    kill(children[k].Pid, SIGTERM);
    children[k].Wait();
    if (painted[k].empty()) continue;
    Out[k].Settling = Between(painted[k], before[k]);
    Out[k].Counted = Between(before[k], after[k]);
  }
}

} // namespace

int RunWakeups(int&, char**)
{
  bench::TPlatforms platforms;
  if (!platforms.StartX11()) {
    std::fprintf(stderr, "wakeups: cannot start Xvfb\n");
    return 1;
  }
  TCount idle[2], showing[2];
  WakeUps(platforms, "idle", kIdleSettleSeconds, kIdleSeconds, idle);
  WakeUps(platforms, "showing", kShowingSettleSeconds, kShowingSeconds, showing);
  const char* const names[2] = {"offscreen", "x11"};
  for (int k = 0; k < 2; ++k) {
    if (idle[k].Counted < 0 || showing[k].Counted < 0) {
      std::fprintf(stderr, "wakeups: cannot run %s on %s\n", bench::Beside("bench_idle_showcase").c_str(), names[k]);
      return 1;
    }
    const std::string idleName = std::string("idle_wakeups_per_min_") + names[k];
    const std::string showingName = std::string("showing_wakeups_per_s_") + names[k];
    bench::Figure(idleName.c_str(), static_cast<double>(idle[k].Counted) * 60 / kIdleSeconds, 1, "0");
    bench::Figure(showingName.c_str(), static_cast<double>(showing[k].Counted) / kShowingSeconds, 1, "<= 11");
    std::fprintf(stderr,
                 "  wakeups on %s, all threads: %ld in %.0f s idle (and %ld in the %.0f s before), %ld in %.0f s with "
                 "a display being timed\n",
                 names[k], idle[k].Counted, kIdleSeconds, idle[k].Settling, kIdleSettleSeconds, showing[k].Counted,
                 kShowingSeconds);
  }
  return 0;
}
