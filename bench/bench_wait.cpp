// What a waiting Warning costs the processor: a locked one held for 2 s until a key
// arrives, one that waits for the colour phase of the one before, and, for scale, the
// same 2 s spent in a loop of the non-waiting pump.
#include <QTimer>

#include <memory>

#include "application.h"
#include "benchmain.h"
#include "benchutil.h"
#include "controls_p.h"
#include "forms.h"
#include "herald.h"

namespace {

struct Window {
  std::unique_ptr<TForm> Form;
  THerald* Herald = nullptr;
  Window()
  {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 549 + TForm::FrameWidth, 377 + TForm::FrameHeight);
    Herald = new THerald(Form.get());
    Herald->SetParent(Form.get());
    Herald->SetHeight(20);
    Herald->SetDoBeep(false);
    Herald->SetWarningBGColor0(clRed);
    Form->Show();
    bench::ShowActive(TControlAccess::Handle(Form.get()));
  }
};

struct Usage {
  double Cpu = 0;
  double Wall = 0;
  void Add(double c0, double w0)
  {
    Cpu += bench::CpuSeconds() - c0;
    Wall += bench::WallSeconds() - w0;
  }
  double Percent() const { return Wall > 0 ? 100.0 * Cpu / Wall : 0; }
};

void LockedWait(Usage& u)
{
  Window w;
  QTimer::singleShot(2000, [] { bench::SendKeyToFocus(Qt::Key_Escape); });
  const double c0 = bench::CpuSeconds(), w0 = bench::WallSeconds();
  w.Herald->Warning("Locked", 0, true);
  u.Add(c0, w0);
}

void BusyWait(Usage& u)
{
  Window w;
  w.Herald->Warning("First", 0, false);
  const double c0 = bench::CpuSeconds(), w0 = bench::WallSeconds();
  w.Herald->Warning("Second", 0, false);
  u.Add(c0, w0);
}

// The wait a pump without sleep would give: the same key, the same 2 s.
void SpinWait(Usage& u)
{
  Window w;
  bool unlocked = false;
  QTimer::singleShot(2000, [&] { unlocked = true; });
  const double c0 = bench::CpuSeconds(), w0 = bench::WallSeconds();
  while (!unlocked) Application->ProcessMessages();
  u.Add(c0, w0);
}

} // namespace

int RunWait(int&, char**)
{
  Usage lock, busy, spin;
  for (int round = 0; round < 3; ++round) {
    LockedWait(lock);
    BusyWait(busy);
    SpinWait(spin);
  }
  bench::Figure("wait_cpu_lock_pct", lock.Percent(), 2, "<= 1");
  bench::Figure("wait_cpu_busy_pct", busy.Percent(), 2, "<= 1");
  bench::Figure("spin_cpu_pct", spin.Percent(), 1, "(reference, about 100)");
  return 0;
}
