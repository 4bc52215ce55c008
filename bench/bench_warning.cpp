// What one Warning costs when it replaces a message being shown, against the status
// bar a Qt program would use instead; and whether looking a message up by its number
// depends on the length of the list.
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "application.h"
#include "benchmain.h"
#include "benchutil.h"
#include "clock.h"
#include "controls_p.h"
#include "forms.h"
#include "herald.h"
#include "stringlist.h"

namespace {

constexpr int kClientWidth = 549;
constexpr int kClientHeight = 377;
constexpr int kStripHeight = 20;

struct Window {
  std::unique_ptr<TForm> Form;
  THerald* Herald = nullptr;
  explicit Window(int Left)
  {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(Left, 0, kClientWidth + TForm::FrameWidth, kClientHeight + TForm::FrameHeight);
    Herald = new THerald(Form.get());
    Herald->SetParent(Form.get());
    Herald->SetHeight(kStripHeight);
    Herald->SetDoBeep(false);
    Herald->SetWarningBGColor0(clRed);
    Herald->SetWarningBGColor1(clYellow);
    Herald->SetWarningBGColor2(clLime);
    Herald->SetWarningFGColor0(clWhite);
    Form->Show();
    bench::ShowActive(TControlAccess::Handle(Form.get()));
  }
  // Past the colour phase: the next Warning replaces a Showing one.
  void ToShowing()
  {
    TClock::Advance((THeraldDefaults::ColorTime / THeraldDefaults::TickInterval + 1) * THeraldDefaults::TickInterval);
    QApplication::processEvents();
  }
};

// A window of the same size with a status bar of the strip's size along its bottom.
struct StatusWindow {
  QWidget Top;
  QStatusBar* Bar = nullptr;
  StatusWindow()
  {
    Top.setGeometry(kClientWidth + 40, 0, kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(&Top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    Bar = new QStatusBar(&Top);
    Bar->setFixedHeight(kStripHeight);
    layout->addWidget(Bar);
    bench::ShowActive(&Top);
  }
};

const char* const kMessages[] = {"Disk almost full", "Printer offline", "Serious Error", "Network down, retry later"};

} // namespace

int RunWarning(int& argc, char** argv)
{
  TClock::Drive();

  {
    Window w(0);
    StatusWindow s;
    w.Herald->Warning("Start", 0, false);
    w.ToShowing();
    s.Bar->showMessage("Start");
    s.Bar->repaint();
    std::vector<double> herald, bar;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3000;
    for (int i = 0; i < rounds; ++i) {
      const char* msg = kMessages[i % 4];
      const THeraldInt level = static_cast<THeraldInt>(i % 3);
      double t = bench::WallSeconds();
      w.Herald->Warning(msg, level, false);
      herald.push_back(bench::WallSeconds() - t);

      const QString text = QString::fromUtf8(msg);
      t = bench::WallSeconds();
      s.Bar->showMessage(text);
      s.Bar->repaint();
      bar.push_back(bench::WallSeconds() - t);

      w.ToShowing();
    }
    bench::Figure("warning_cost_ratio", bench::Mean(herald) / bench::Mean(bar), 3);
    std::fprintf(stderr, "  warning: %.1f us, status bar: %.1f us\n", bench::Mean(herald) * 1e6,
                 bench::Mean(bar) * 1e6);
  }
  TClock::Real();
  return 0;
}

int RunLookup(int&, char**)
{
  TClock::Drive();
  {
    constexpr long kLines = 1000000;
    Window big(0), small(kClientWidth + 40);
    {
      std::vector<String> lines;
      lines.reserve(kLines);
      for (long n = 1; n <= kLines; ++n) lines.push_back(bench::MessageLine(n));
      big.Herald->GetMsgText()->Assign(std::move(lines));
    }
    // The same three texts, so that both strips paint the same captions.
    const long kFirst = kLines - 3;
    small.Herald->GetMsgText()->Assign(std::vector<String>{
        bench::MessageLine(kFirst + 1), bench::MessageLine(kFirst + 2), bench::MessageLine(kFirst + 3)});
    big.Herald->Warning("1", 0, false);
    small.Herald->Warning("1", 0, false);
    big.ToShowing();
    std::vector<double> inBig, inSmall;
    constexpr int kRounds = 3000;
    for (int i = 0; i < kRounds; ++i) {
      const int k = i % 3 + 1;
      const String nBig = IntToStr(kFirst + k), nSmall = IntToStr(k);
      double t = bench::WallSeconds();
      big.Herald->Warning(nBig, 0, false);
      inBig.push_back(bench::WallSeconds() - t);
      t = bench::WallSeconds();
      small.Herald->Warning(nSmall, 0, false);
      inSmall.push_back(bench::WallSeconds() - t);
      big.ToShowing();
    }
    bench::Figure("lookup_ratio", bench::Mean(inBig) / bench::Mean(inSmall), 3);
    std::fprintf(stderr, "  lookup: million lines %.1f us, three lines %.1f us\n", bench::Mean(inBig) * 1e6,
                 bench::Mean(inSmall) * 1e6);
  }
  TClock::Real();
  return 0;
}
