#pragma once
// The strip's inner parts and counters, for its tests and benchmarks; not API. An
// application reaches the parts as the components the strip owns, and its state
// through State(), Busy() and Locked().
//
//   Inside(Herald1).Timer()->GetEnabled()

#include "herald.h"

class THeraldInternals {
public:
  explicit THeraldInternals(const THerald& Herald) : H(Herald) {}

  TTimer* Timer() const { return H.FTimer; }
  // nullptr in design mode.
  TEdit* KeyEdit() const { return H.FKeyEdit; }
  TSpeedButton* LockButton() const { return H.FLockButton; }
  // The control the focus goes back to at the unlock, while locked.
  TWinControl* PrevFocus() const { return H.FPrevFocus.Get(); }
  // The normal colours, taken at creation and by Loaded.
  TColor SavedColor() const { return H.FSavedColor; }
  TColor SavedFontColor() const { return H.FSavedFontColor; }
  // Milliseconds counted by the timer since the warning started or was unlocked.
  THeraldInt Elapsed() const { return H.FElapsed; }

private:
  const THerald& H;
};

inline THeraldInternals Inside(const THerald* Herald) { return THeraldInternals(*Herald); }
