// How closely the display cycle keeps its times on the real clock and event loop:
// with the creation values the colours come back 1100 ms and the caption goes 5100 ms
// after the Warning (the first tick after ColorTime and after WarningTime); and how much
// of that error the strip adds to what a bare Qt timer on the same grid has.
#include <QTimer>

#include <cmath>
#include <memory>
#include <vector>

#include "application.h"
#include "benchmain.h"
#include "benchutil.h"
#include "controls_p.h"
#include "forms.h"
#include "herald.h"
#include "herald_p.h"

namespace {

// Notes the moment the strip gets its normal colour back.
class TTimedHerald : public THerald {
public:
  using THerald::THerald;
  double RestoredAt = 0;

protected:
  void ColorChanged() override
  {
    THerald::ColorChanged();
    if (GetColor() == Inside(this).SavedColor() && RestoredAt == 0) RestoredAt = bench::WallSeconds();
  }
};

// The same grid on a bare Qt timer: a precise 100 ms timer started at the moment a
// Warning would be, its 11th and 51st ticks (1100 and 5100 ms) noted.
void BareTimerTicks(std::vector<double>& Errors)
{
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(static_cast<int>(THeraldDefaults::TickInterval));
  int ticks = 0;
  double t0 = 0;
  bool done = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    const double at = (bench::WallSeconds() - t0) * 1e3;
    if (ticks == 11) Errors.push_back(std::fabs(at - 1100));
    if (ticks == 51) {
      Errors.push_back(std::fabs(at - 5100));
      timer.stop();
      done = true;
    }
  });
  t0 = bench::WallSeconds();
  timer.start();
  while (!done) Application->HandleMessage();
}

} // namespace

int RunTiming(int&, char**)
{
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 549 + TForm::FrameWidth, 377 + TForm::FrameHeight);
  auto* herald = new TTimedHerald(form.get());
  herald->SetParent(form.get());
  herald->SetHeight(20);
  herald->SetDoBeep(false);
  herald->SetWarningBGColor0(clRed);
  double clearedAt = 0;
  herald->SetOnTimer([&](TObject*) { clearedAt = bench::WallSeconds(); });
  form->Show();
  bench::ShowActive(TControlAccess::Handle(form.get()));

  using D = THeraldDefaults;
  const auto firstTickAfter = [](double ms) { return (std::floor(ms / D::TickInterval) + 1) * D::TickInterval; };
  const double restoredMs = firstTickAfter(D::ColorTime), clearedMs = firstTickAfter(D::WarningTime);
  std::vector<double> errors, bare;
  double worst = 0;
  // A warning's cycle and the bare timer's in turns, ten of each.
  for (int i = 0; i < 10; ++i) {
    herald->RestoredAt = 0;
    clearedAt = 0;
    const double t0 = bench::WallSeconds();
    herald->Warning("Timed warning " + IntToStr(i + 1), 0, false);
    while (clearedAt == 0) Application->HandleMessage();
    for (const double e :
         {std::fabs((herald->RestoredAt - t0) * 1e3 - restoredMs), std::fabs((clearedAt - t0) * 1e3 - clearedMs)}) {
      errors.push_back(e);
      worst = std::max(worst, e);
    }
    BareTimerTicks(bare);
  }
  const double p95 = bench::Percentile(errors, 95), bareP95 = bench::Percentile(bare, 95);
  bench::Figure("timing_p95_ms", p95, 3, "<= 2");
  bench::Figure("timing_added_p95_ms", p95 - bareP95, 3, "<= 0.5");
  std::fprintf(stderr,
               "  timing: the strip's errors median %.3f ms, p95 %.3f ms, worst %.3f ms over %zu events; a bare Qt "
               "timer's median %.3f ms, p95 %.3f ms\n",
               bench::Median(errors), p95, worst, errors.size(), bench::Median(bare), bareP95);
  return 0;
}
