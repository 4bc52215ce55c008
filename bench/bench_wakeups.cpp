// How often Showcase's user-interface thread wakes up on the real clock: idle, and
// while a display is being timed. Showcase runs as a process of its own; its main
// thread's voluntary context switches (each sleep it wakes from) are read from outside
// (/proc/PID/task/PID/status), so that the counting wakes nothing in it.
#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "benchmain.h"
#include "benchutil.h"
#include "child.h"

namespace {

// How long the program is left after its first paint before the idle count starts:
// Qt's pixmap cache, which holds what the style drew, looks for pixmaps to drop 30 s
// after its first one, once; a program written with Qt alone wakes for it as well.
constexpr double kIdleSettleSeconds = 35;
// While a display is being timed, the count starts a second after the first paint.
constexpr double kShowingSettleSeconds = 1;

long VoluntarySwitches(pid_t Pid)
{
  std::ifstream status("/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return -1;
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

// The wake-ups of Showcase's main thread over Seconds after Settle, in the given mode;
// -1 when it could not be run.
TCount WakeUps(const char* Mode, double Settle, double Seconds)
{
  TCount count;
  bench::TChild child;
  if (!child.Start(bench::Beside("bench_idle_showcase"), {Mode})) return count;
  if (child.ReadLine() != "ready") {
    child.Wait();
    return count;
  }
  const long painted = VoluntarySwitches(child.Pid);
  Sleep(Settle);
  const long before = VoluntarySwitches(child.Pid);
  Sleep(Seconds);
  const long after = VoluntarySwitches(child.Pid);
  kill(child.Pid, SIGTERM);
  child.Wait();
  if (painted >= 0 && before >= 0 && after >= 0) {
    count.Settling = before - painted;
    count.Counted = after - before;
  }
  return count;
}

} // namespace

int RunWakeups(int&, char**)
{
  constexpr double kIdleSeconds = 60, kShowingSeconds = 10;
  const TCount idle = WakeUps("idle", kIdleSettleSeconds, kIdleSeconds);
  const TCount showing = WakeUps("showing", kShowingSettleSeconds, kShowingSeconds);
  if (idle.Counted < 0 || showing.Counted < 0) {
    std::fprintf(stderr, "wakeups: cannot run %s\n", bench::Beside("bench_idle_showcase").c_str());
    return 1;
  }
  bench::Figure("idle_wakeups_per_min", static_cast<double>(idle.Counted) * 60 / kIdleSeconds, 1);
  bench::Figure("showing_wakeups_per_s", static_cast<double>(showing.Counted) / kShowingSeconds, 1);
  std::fprintf(stderr,
               "  wakeups: %ld in %.0f s idle (and %ld in the %.0f s before), %ld in %.0f s with a display being "
               "timed\n",
               idle.Counted, kIdleSeconds, idle.Settling, kIdleSettleSeconds, showing.Counted, kShowingSeconds);
  return 0;
}
