// How closely the display cycle keeps its times on the real clock and event loop:
// with the creation values the colours come back 1100 ms and the caption goes 5100 ms
// after the Warning (the first tick after ColorTime and after WarningTime).
#include <cmath>
#include <memory>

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
  std::vector<double> errors;
  double worst = 0;
  for (int i = 0; i < 20; ++i) {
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
  }
  bench::Figure("timing_p95_ms", bench::Percentile(errors, 95), 3);
  std::fprintf(stderr, "  timing: median %.3f ms, worst %.3f ms over %zu events\n", bench::Median(errors), worst,
               errors.size());
  return 0;
}
