#pragma once
// Timers. A timer fires OnTimer every Interval milliseconds while Enabled, through
// the message loop, on the real clock or the driven one (clock.h).

#include <cstdint>
#include <memory>

#include "classes.h"
#include "vclexport.h"

class TTimerPrivate;

class VCL_API TTimer : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  // Default true.
  bool GetEnabled() const { return FEnabled; }
  // Enabling an enabled timer changes nothing: its ticks keep their rhythm.
  void SetEnabled(bool Value);
  // Default 1000. A new interval starts the count again.
  Cardinal GetInterval() const { return FInterval; }
  void SetInterval(Cardinal Value);

  TNotifyEvent GetOnTimer() const { return FOnTimer; }
  // A timer without a handler does not run.
  void SetOnTimer(TNotifyEvent Value);

  // Layer internals: one tick, delivered by the clock.
  void Tick(std::uint64_t Generation);
  TTimerPrivate* Private() const { return d.get(); }

private:
  void UpdateTimer();
  std::unique_ptr<TTimerPrivate> d;
  bool FEnabled = true;
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
};
