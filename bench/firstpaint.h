#pragma once
// The moment a window has been painted for the first time, for the two programs that
// startup_added_ms and rss_ratio compare.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <time.h>

namespace bench {

inline double Now()
{
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class TPaintWatch : public QObject {
public:
  bool Painted = false;

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() == QEvent::Paint) Painted = true;
    return false;
  }
};

// Handles events until Window has been painted: the whole tree of a window is painted
// in the one pass that paints the window, so once that pass is over, so is the paint.
inline void WaitForFirstPaint(QWidget* Window)
{
  TPaintWatch watch;
  Window->installEventFilter(&watch);
  while (!watch.Painted) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  Window->removeEventFilter(&watch);
}

// The most memory the process has held resident so far (VmHWM), in KiB.
inline long PeakResidentKiB()
{
  long kib = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(status);
  }
  return kib;
}

// What the two programs print once painted: when that was (CLOCK_MONOTONIC), how long
// it took since the Qt application was made, and the peak resident memory so far.
inline void ReportFirstPaint(double Started)
{
  const double painted = Now();
  std::printf("%.3f %.3f %ld\n", painted * 1e3, (painted - Started) * 1e3, PeakResidentKiB());
}

} // namespace bench
