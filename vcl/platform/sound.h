#pragma once
// System sounds.

#include <functional>

#include "vclexport.h"

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_SIMPLEBEEP = 0xFFFFFFFF;

// Plays the desktop's event sound for the kind of beep: "dialog-warning" for
// MB_ICONEXCLAMATION, "dialog-error" for MB_ICONHAND, "dialog-question",
// "dialog-information", and "bell" for MB_OK and anything else. Falls back to the
// display's bell when no sound can be played. Never blocks, never prints.
VCL_API void MessageBeep(unsigned Type);

// Receives every MessageBeep instead of the sound (tests); empty restores sound.
VCL_API void SetBeepRecorder(std::function<void(unsigned Type)> Recorder);

// The event-sound name MessageBeep plays for a kind of beep.
VCL_API const char* BeepSoundName(unsigned Type);
