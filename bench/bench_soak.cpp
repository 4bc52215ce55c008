// A long run of warnings on the driven clock, plain, replaced, locked with a nested
// one waiting inside the lock, and chained from OnTimer: memory must not grow.
#include <memory>

#include "application.h"
#include "benchmain.h"
#include "benchutil.h"
#include "clock.h"
#include "controls_p.h"
#include "forms.h"
#include "herald.h"

int RunSoak(int&, char**)
{
  TClock::Drive();
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 549 + TForm::FrameWidth, 377 + TForm::FrameHeight);
  auto* herald = new THerald(form.get());
  herald->SetParent(form.get());
  herald->SetHeight(20);
  herald->SetDoBeep(false);
  herald->SetWarningBGColor0(clRed);
  herald->SetWarningBGColor1(clYellow);
  herald->GetMsgText()->Assign(std::vector<String>{"Serious Error", "Warning", "Message"});
  form->Show();
  bench::ShowActive(TControlAccess::Handle(form.get()));

  long warnings = 0, timers = 0, unlocks = 0;
  bool chain = false;
  herald->SetOnUnlock([&](TObject*) { ++unlocks; });
  auto warn = [&](const String& msg, THeraldInt level, bool lock) {
    ++warnings;
    herald->Warning(msg, level, lock);
  };
  herald->SetOnTimer([&](TObject*) {
    ++timers;
    if (!chain) return;
    chain = false;
    warn("Chained", 1, false);
  });

  constexpr long kWarnings = 100000;
  constexpr long kBaselineAfter = 1000;
  long baseline = 0;
  while (warnings < kWarnings) {
    // Plain, then replaced while it is being shown.
    warn("1", 0, false);
    TClock::Advance(2000);
    warn("Replacing", 1, false);
    TClock::Advance(5200);
    // Locked; a second Warning comes in during the lock and waits for the unlock and
    // the colour phase; the key unlocks.
    const std::int64_t now = TClock::Now();
    TClock::At(now + 300, [&] { warn("2", 2, false); });
    TClock::At(now + 600, [] { bench::SendKeyToFocus(Qt::Key_Escape); });
    warn("Locked", 0, true);
    // The next display starts from its OnTimer.
    chain = true;
    TClock::Advance(5200);
    TClock::Advance(5200);
    if (baseline == 0 && warnings >= kBaselineAfter) baseline = bench::ResidentKiB();
  }
  const long after = bench::ResidentKiB();
  bench::Figure("soak_rss_growth_kib", static_cast<double>(after - baseline), 0, "<= 1024");
  std::fprintf(
      stderr,
      "  soak: %ld warnings (%ld unlocked, %ld displays ended), resident %ld KiB after %ld, %ld KiB at the end\n",
      warnings, unlocks, timers, baseline, kBaselineAfter, after);
  TClock::Real();
  return 0;
}
