#pragma once
// Private part of TTimer. Private to vcl/.

#include <QObject>

#include <QTimer>
#include <cstdint>

class TTimer;

class TTimerPrivate {
public:
  QTimer Real;      // runs on the real clock
  QObject Receiver; // ticks of the driven clock are queued to it
  // Counts every start and stop, so that a tick queued before one is dropped.
  std::uint64_t Generation = 0;
};
