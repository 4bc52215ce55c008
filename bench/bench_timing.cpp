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

// The same grid on a bare Qt timer, started with each warning and run beside it: a
// precise timer of the strip's interval, its 11th and 51st ticks (1100 and 5100 ms)
// noted. Whatever else delays the event loop then delays both alike.
class TBareTimer {
public:
  explicit TBareTimer(std::vector<double>& Errors) : FErrors(Errors)
  {
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(static_cast<int>(THeraldDefaults::TickInterval));
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
  }
  void Start()
  {
    FTicks = 0;
    Done = false;
    FStarted = bench::WallSeconds();
    FTimer.start();
  }
  bool Done = false;

private:
  void Tick()
  {
    const double at = (bench::WallSeconds() - FStarted) * 1e3;
    ++FTicks;
    if (FTicks == 11) FErrors.push_back(std::fabs(at - 1100));
    if (FTicks == 51) {
      FErrors.push_back(std::fabs(at - 5100));
      FTimer.stop();
      Done = true;
    }
  }
  std::vector<double>& FErrors;
  QTimer FTimer;
  double FStarted = 0;
  int FTicks = 0;
};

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
  TBareTimer reference(bare);
  double worst = 0;
  for (int i = 0; i < 20; ++i) {
    herald->RestoredAt = 0;
    clearedAt = 0;
    const double t0 = bench::WallSeconds();
    herald->Warning("Timed warning " + IntToStr(i + 1), 0, false);
    reference.Start();
    while (clearedAt == 0 || !reference.Done) Application->HandleMessage();
    for (const double e :
         {std::fabs((herald->RestoredAt - t0) * 1e3 - restoredMs), std::fabs((clearedAt - t0) * 1e3 - clearedMs)}) {
      errors.push_back(e);
      worst = std::max(worst, e);
    }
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
