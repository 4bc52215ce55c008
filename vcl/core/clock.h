#pragma once
// The clock that timers run on: the real one, or one that a test drives so that
// seconds of timed behaviour pass in microseconds.
//
// On the driven clock nothing moves by itself. Advance(ms) moves it, delivering each
// timer tick at its due time through the message queue, in order; a waiting loop
// (TApplication::HandleMessage) that finds nothing to do moves it on to the next due
// tick or scheduled action. At(ms, action) schedules an action, a user's key press
// for instance, at a driven time.

#include <cstdint>
#include <functional>

#include "vclexport.h"

class TTimer;

class VCL_API TClock {
public:
  // Switches timers created or enabled from now on to the driven clock, at 0 ms.
  static void Drive();
  // Back to the real clock.
  static void Real();
  static bool IsDriven();

  // Milliseconds on the driven clock.
  static std::int64_t Now();
  // Milliseconds since 1970-01-01 00:00 UTC: the real time, or on the driven clock the
  // real time when driving began plus the driven milliseconds, so that a test knows
  // how far apart two readings are.
  static std::int64_t WallTime();
  static void Advance(std::int64_t Milliseconds);
  // Runs Action through the message queue when the driven clock reaches Time.
  static void At(std::int64_t Time, std::function<void()> Action);
  // Moves the driven clock to the next due tick or action and queues it; false when
  // nothing is due at all.
  static bool Step();

  // For TTimer.
  static void Schedule(TTimer* Timer, std::int64_t Interval);
  static void Unschedule(TTimer* Timer);
};
