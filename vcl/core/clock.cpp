#include "clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <map>
#include <vector>

#include "application_p.h"
#include "timer.h"
#include "timer_p.h"

namespace {

struct Due {
  TTimer* Timer = nullptr;      // a timer's next tick, or
  std::function<void()> Action; // a scheduled action
  std::int64_t Interval = 0;
};

struct DrivenClock {
  bool Driven = false;
  std::int64_t Now = 0;
  std::int64_t WallStart = 0; // the real time when driving began
  std::uint64_t Sequence = 0;
  // Steps of a waiting loop in a row that found nothing to do and nothing due.
  int IdleWaits = 0;
  // Ordered by due time, then by the order of scheduling.
  std::map<std::pair<std::int64_t, std::uint64_t>, Due> Queue;
};

std::int64_t RealWallTime()
{
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

DrivenClock& State()
{
  static DrivenClock clock;
  return clock;
}

void Fire(std::pair<std::int64_t, std::uint64_t> key)
{
  DrivenClock& c = State();
  auto it = c.Queue.find(key);
  if (it == c.Queue.end()) return;
  Due due = std::move(it->second);
  c.Queue.erase(it);
  if (key.first > c.Now) c.Now = key.first;
  if (due.Timer) {
    TTimer* timer = due.Timer;
    // The next tick keeps the rhythm of the first.
    c.Queue[{key.first + due.Interval, ++c.Sequence}] = Due{timer, {}, due.Interval};
    const std::uint64_t generation = timer->Private()->Generation;
    QMetaObject::invokeMethod(
        &timer->Private()->Receiver, [timer, generation] { timer->Tick(generation); }, Qt::QueuedConnection);
  } else {
    QMetaObject::invokeMethod(QCoreApplication::instance(), due.Action, Qt::QueuedConnection);
  }
}

// The wait of TApplication::HandleMessage while the clock is driven: what is queued is
// handled first; only when nothing was left does the clock move on to what is due next.
// The waiting loop checks its condition between steps, so a wait that finds nothing at
// all for a long run of steps is stuck for good.
void DrivenWait()
{
  DrivenClock& c = State();
  auto* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher && dispatcher->processEvents(QEventLoop::AllEvents)) {
    c.IdleWaits = 0;
    return;
  }
  if (TClock::Step())
    c.IdleWaits = 0;
  else if (++c.IdleWaits > 10000)
    qFatal("A wait on the driven clock has nothing left to wait for: schedule what ends it with TClock::At");
}

} // namespace

void TClock::Drive()
{
  DrivenClock& c = State();
  c.Driven = true;
  c.Now = 0;
  c.WallStart = RealWallTime();
  c.IdleWaits = 0;
  c.Queue.clear();
  SetMessageWait(DrivenWait);
}

void TClock::Real()
{
  DrivenClock& c = State();
  c.Driven = false;
  c.Queue.clear();
  SetMessageWait(nullptr);
}

bool TClock::IsDriven() { return State().Driven; }

std::int64_t TClock::Now() { return State().Now; }

std::int64_t TClock::WallTime()
{
  const DrivenClock& c = State();
  return c.Driven ? c.WallStart + c.Now : RealWallTime();
}

void TClock::Advance(std::int64_t Milliseconds)
{
  DrivenClock& c = State();
  const std::int64_t target = c.Now + Milliseconds;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  while (!c.Queue.empty() && c.Queue.begin()->first.first <= target) {
    Fire(c.Queue.begin()->first);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  if (target > c.Now) c.Now = target;
}

void TClock::At(std::int64_t Time, std::function<void()> Action)
{
  DrivenClock& c = State();
  c.Queue[{Time, ++c.Sequence}] = Due{nullptr, std::move(Action), 0};
}

bool TClock::Step()
{
  DrivenClock& c = State();
  if (c.Queue.empty()) return false;
  Fire(c.Queue.begin()->first);
  return true;
}

void TClock::Schedule(TTimer* Timer, std::int64_t Interval)
{
  Unschedule(Timer);
  DrivenClock& c = State();
  c.Queue[{c.Now + Interval, ++c.Sequence}] = Due{Timer, {}, Interval};
}

void TClock::Unschedule(TTimer* Timer)
{
  DrivenClock& c = State();
  for (auto it = c.Queue.begin(); it != c.Queue.end();)
    it = it->second.Timer == Timer ? c.Queue.erase(it) : std::next(it);
}
