/*
 * Raises a periodic event from one of two sources, a QTimer on the real clock or the driven
 * TClock. Changes to the enabled state, interval or handler go through UpdateTimer, which stops
 * both sources before it starts at most one. Ticks come back through Tick, which drops those of an
 * earlier generation.
 */
#include "timer.h"

#include <algorithm>

#include "clock.h"
#include "controls.h"
#include "timer_p.h"
#include "typinfo.h"

const TClassInfo& TTimer::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {
      BoolProp<&TTimer::GetEnabled, &TTimer::SetEnabled>("Enabled", true),
      IntProp<&TTimer::GetInterval, &TTimer::SetInterval>("Interval", 1000),
      EventProp<&TTimer::GetOnTimer, &TTimer::SetOnTimer>("OnTimer"),
  };
  static const TClassInfo info("TTimer", &TComponent::StaticClassInfo(), FactoryOf<TTimer>(), props);
  return info;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), d(std::make_unique<TTimerPrivate>())
{
  d->Real.setTimerType(Qt::PreciseTimer);
  QObject::connect(&d->Real, &QTimer::timeout, [this] { Tick(d->Generation); });
}

TTimer::~TTimer()
{
  Destroying();
  d->Real.stop();
  TClock::Unschedule(this);
}

void TTimer::SetEnabled(bool Value)
{
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value)
{
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value)
{
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer()
{
  ++d->Generation;
  d->Real.stop();
  TClock::Unschedule(this);
  // Like the platform's timers, one without a handler does not run.
  if (!FEnabled || FInterval == 0 || !FOnTimer || IsDesigning()) return;
  // QTimer takes an int, so longer intervals are capped: 3000000000 runs as 2147483647 ms.
  if (TClock::IsDriven())
    TClock::Schedule(this, FInterval);
  else
    d->Real.start(static_cast<int>(std::min<Cardinal>(FInterval, 0x7FFFFFFF)));
}

void TTimer::Tick(std::uint64_t Generation)
{
  if (Generation != d->Generation || !FEnabled) return;
  // Calling a copy lets the handler assign OnTimer without destroying the function being run.
  const TNotifyEvent handler = FOnTimer;
  if (handler) CallHandler([&] { handler(this); });
}
