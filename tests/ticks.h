#pragma once
// Driven-clock times of the strip's display cycle, from its tick interval: a phase of
// Ms milliseconds ends with the first tick after Ms.

#include <cstdint>

#include "herald.h"

constexpr std::int64_t kTick = THeraldDefaults::TickInterval;
constexpr std::int64_t FirstTickAfter(std::int64_t Ms) { return (Ms / kTick + 1) * kTick; }
// With the creation values: 1100 ms and 5100 ms.
constexpr std::int64_t kColourEnds = FirstTickAfter(THeraldDefaults::ColorTime);
constexpr std::int64_t kDisplayEnds = FirstTickAfter(THeraldDefaults::WarningTime);
