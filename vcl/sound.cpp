/*
 * Turns a message type into an audible event. A beep goes first to a recorder callback, and while
 * one is set no sound is made. Otherwise libcanberra is asked to play a named theme sound, and
 * Qt's own beep is the fallback when that fails. The recorder and the sound context are
 * function-local statics, each created on first use.
 */
#include "sound.h"

#include <QApplication>

#include <canberra.h>

namespace {

std::function<void(unsigned)>& Recorder()
{
  static std::function<void(unsigned)> recorder;
  return recorder;
}

// One context for the program's lifetime, opened on the first beep. Only the sound
// server backend is used: the direct sound-card backend reports its failures on
// the terminal.
ca_context* Context()
{
  // The initializer runs once, so a failure is kept as null too: later beeps go straight to the
  // fallback instead of trying to connect again.
  static ca_context* context = [] {
    ca_context* c = nullptr;
    if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
    if (ca_context_set_driver(c, "pulse") != CA_SUCCESS || ca_context_open(c) != CA_SUCCESS) {
      ca_context_destroy(c);
      return static_cast<ca_context*>(nullptr);
    }
    ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Herald", nullptr);
    return c;
  }();
  return context;
}

} // namespace

const char* BeepSoundName(unsigned Type)
{
  switch (Type) {
  case MB_ICONEXCLAMATION: return "dialog-warning";
  case MB_ICONHAND: return "dialog-error";
  case MB_ICONQUESTION: return "dialog-question";
  case MB_ICONASTERISK: return "dialog-information";
  default: return "bell";
  }
}

void MessageBeep(unsigned Type)
{
  if (Recorder()) {
    Recorder()(Type);
    return;
  }
  if (ca_context* c = Context()) {
    if (ca_context_play(c, 0, CA_PROP_EVENT_ID, BeepSoundName(Type), CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                        nullptr) == CA_SUCCESS)
      return;
  }
  // The cast gives null without an application object or with a console-only one, and then the
  // call stays silent.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

// An empty function brings the sounds back.
void SetBeepRecorder(std::function<void(unsigned)> Recorder_) { Recorder() = std::move(Recorder_); }
