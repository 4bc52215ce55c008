#pragma once
// The moment a window has been painted for the first time, for the two programs that
// startup_ratio and rss_ratio compare.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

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

} // namespace bench
