#include "sound.h"

#include <QApplication>

#include <type_traits>

#include <canberra.h>
#include <dlfcn.h>

namespace {

std::function<void(unsigned)>& Recorder()
{
  static std::function<void(unsigned)> recorder;
  return recorder;
}

// The sound library, opened on the first beep rather than with every program: most
// runs never beep, and loading it and the five libraries it needs showed in the time
// to a program's first window.
struct TCanberra {
  decltype(&ca_context_create) Create = nullptr;
  decltype(&ca_context_destroy) Destroy = nullptr;
  decltype(&ca_context_set_driver) SetDriver = nullptr;
  decltype(&ca_context_open) Open = nullptr;
  decltype(&ca_context_change_props) ChangeProps = nullptr;
  decltype(&ca_context_play) Play = nullptr;
};

const TCanberra* Canberra()
{
  static const TCanberra* library = []() -> const TCanberra* {
    void* h = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) return nullptr;
    static TCanberra c;
    const auto bind = [h](auto& Function, const char* Name) {
      Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(::dlsym(h, Name));
      return Function != nullptr;
    };
    if (!bind(c.Create, "ca_context_create") || !bind(c.Destroy, "ca_context_destroy") ||
        !bind(c.SetDriver, "ca_context_set_driver") || !bind(c.Open, "ca_context_open") ||
        !bind(c.ChangeProps, "ca_context_change_props") || !bind(c.Play, "ca_context_play")) {
      ::dlclose(h);
      return nullptr;
    }
    return &c;
  }();
  return library;
}

// One context for the program's lifetime, opened on the first beep. Only the sound
// server backend is used: the direct sound-card backend reports its failures on
// the terminal.
ca_context* Context()
{
  static ca_context* context = []() -> ca_context* {
    const TCanberra* ca = Canberra();
    if (!ca) return nullptr;
    ca_context* c = nullptr;
    if (ca->Create(&c) != CA_SUCCESS) return nullptr;
    if (ca->SetDriver(c, "pulse") != CA_SUCCESS || ca->Open(c) != CA_SUCCESS) {
      ca->Destroy(c);
      return nullptr;
    }
    ca->ChangeProps(c, CA_PROP_APPLICATION_NAME, "Herald", nullptr);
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
    if (Canberra()->Play(c, 0, CA_PROP_EVENT_ID, BeepSoundName(Type), CA_PROP_CANBERRA_CACHE_CONTROL, "permanent",
                         nullptr) == CA_SUCCESS)
      return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void SetBeepRecorder(std::function<void(unsigned)> Recorder_) { Recorder() = std::move(Recorder_); }
