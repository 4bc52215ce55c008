#pragma once
// Clocks, memory readings and the shared set-up of the benchmarks.

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline double WallSeconds()
{
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// User plus system time of the whole process, every thread included.
inline double CpuSeconds()
{
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// Resident memory now (not the peak), from the kernel's page counts.
inline long ResidentKiB()
{
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline double Median(std::vector<double> v)
{
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double Mean(const std::vector<double>& v)
{
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// The nearest-rank percentile, P in 0..100.
inline double Percentile(std::vector<double> v, double P)
{
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t rank = static_cast<std::size_t>(P / 100.0 * static_cast<double>(v.size()) + 0.999999);
  rank = std::clamp<std::size_t>(rank, 1, v.size());
  return v[rank - 1];
}

// Prints "name: value", then the figure's goal ("<= 1.2"), or what the figure is when it
// has none ("(reference)").
inline void Figure(const char* Name, double Value, int Decimals, const char* Goal)
{
  std::printf("%s: %.*f    goal %s\n", Name, Decimals, Value, Goal);
  std::fflush(stdout);
}

// A key press and release delivered to whatever holds the focus, the way the window
// system delivers one.
inline void SendKeyToFocus(Qt::Key Key)
{
  if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Key);
}

// Handles events until Done() or the time is up; true when Done() held.
template <class F>
bool PumpUntil(F Done, double Seconds = 5)
{
  const double end = WallSeconds() + Seconds;
  while (!Done()) {
    if (WallSeconds() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Shows a top-level widget and waits until the window system has made it active, so
// that focus moves behave as on a desktop.
inline bool ShowActive(QWidget* Window)
{
  Window->show();
  Window->activateWindow();
  return PumpUntil([Window] { return QApplication::activeWindow() == Window; });
}

// The n-th line of the generated message file: 99 characters of text, numbered.
inline std::string MessageLine(long N)
{
  static const char* const kWords[] = {"disk",    "almost", "full",  "printer", "offline", "paper",  "jam",
                                       "network", "down",   "retry", "later",   "backup",  "failed", "now"};
  std::string line = "Message " + std::to_string(N) + ":";
  unsigned long x = static_cast<unsigned long>(N) * 2654435761ul + 12345;
  while (line.size() < 99) {
    x = x * 6364136223846793005ul + 1442695040888963407ul;
    line += ' ';
    line += kWords[(x >> 33) % (sizeof kWords / sizeof kWords[0])];
  }
  line.resize(99);
  return line;
}

} // namespace bench
