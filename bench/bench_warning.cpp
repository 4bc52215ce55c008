// What one Warning costs when it replaces a message being shown, against three things
// a Qt program could show the same message with, each the strip's size and font: a
// status bar without its size grip, a label whose palette takes the level's colours,
// and the least a widget needs (an opaque fill, the bevel and the centred text). And
// whether looking a message up by its number depends on the length of the list.
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <array>
#include <cstdlib>
#include <functional>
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

// The colours of the three levels, as the strip and the label show them.
constexpr TColor kLevelBack[3] = {clRed, clYellow, clLime};
const QColor kQtBack[3] = {Qt::red, Qt::yellow, Qt::green};

struct Window {
  std::unique_ptr<TForm> Form;
  THerald* Herald = nullptr;
  explicit Window(int Left)
  {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(Left, 0, kClientWidth + TForm::FrameWidth, kClientHeight + TForm::FrameHeight);
    // Showcase's font.
    Form->GetFont()->SetName("Arial");
    Form->GetFont()->SetHeight(-13);
    Herald = new THerald(Form.get());
    Herald->SetParent(Form.get());
    Herald->SetHeight(kStripHeight);
    Herald->SetDoBeep(false);
    Herald->SetWarningBGColor0(kLevelBack[0]);
    Herald->SetWarningBGColor1(kLevelBack[1]);
    Herald->SetWarningBGColor2(kLevelBack[2]);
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

// A window of the form's size with Widget, the strip's size, along its bottom. Placed
// by hand, as the strip is: in a layout, every new text re-ran the window's layout.
struct QtWindow {
  QWidget Top;
  explicit QtWindow(QWidget* Widget, int Left, const QFont& Font)
  {
    Top.setGeometry(Left, 0, kClientWidth, kClientHeight);
    Top.setFont(Font);
    Widget->setParent(&Top);
    Widget->setGeometry(0, kClientHeight - kStripHeight, kClientWidth, kStripHeight);
    bench::ShowActive(&Top);
  }
};

QStatusBar* StatusBar()
{
  auto* bar = new QStatusBar;
  bar->setSizeGripEnabled(false);
  return bar;
}

QLabel* Label()
{
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(true);
  return label;
}

// The least a widget does to show a coloured message: it paints its whole rectangle,
// so nothing is painted under it.
class TBareStrip : public QWidget {
public:
  TBareStrip() { setAttribute(Qt::WA_OpaquePaintEvent); }
  void Show(const QString& Text, const QColor& Back, const QColor& Fore)
  {
    FText = Text;
    FBack = Back;
    FFore = Fore;
    repaint();
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, FBack);
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
    p.setPen(FFore);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FText);
  }

private:
  QString FText;
  QColor FBack, FFore;
};

const char* const kMessages[] = {"Disk almost full", "Printer offline", "Serious Error", "Network down, retry later"};

template <class F>
double Timed(const F& Run)
{
  const double t = bench::WallSeconds();
  Run();
  return bench::WallSeconds() - t;
}

} // namespace

int RunWarning(int& argc, char** argv)
{
  TClock::Drive();

  {
    Window w(0);
    const QFont font = TControlAccess::Handle(w.Herald)->font();
    QStatusBar* bar = StatusBar();
    QLabel* label = Label();
    auto* bare = new TBareStrip;
    QtWindow barWindow(bar, kClientWidth + 40, font), labelWindow(label, 2 * (kClientWidth + 40), font),
        bareWindow(bare, 3 * (kClientWidth + 40), font);
    // The label's palettes are made once, as a program would keep one per level.
    std::array<QPalette, 3> palettes;
    for (int l = 0; l < 3; ++l) {
      palettes[l] = label->palette();
      palettes[l].setColor(QPalette::Window, kQtBack[l]);
      palettes[l].setColor(QPalette::WindowText,
                           l == 0 ? QColor(Qt::white) : label->palette().color(QPalette::WindowText));
    }
    const QColor bareFore[3] = {Qt::white, bare->palette().color(QPalette::WindowText),
                                bare->palette().color(QPalette::WindowText)};

    // One call of each kind; what each measured call leaves behind for the next one
    // (caches warmed or spoiled) moves round with the order, which turns every round.
    const char* msg = nullptr;
    int level = 0;
    QString text;
    std::vector<double> times[4];
    const std::function<void()> show[4] = {[&] { w.Herald->Warning(msg, static_cast<THeraldInt>(level), false); },
                                           [&] {
                                             bar->showMessage(text);
                                             bar->repaint();
                                           },
                                           [&] {
                                             label->setPalette(palettes[level]);
                                             label->setText(text);
                                             label->repaint();
                                           },
                                           [&] { bare->Show(text, kQtBack[level], bareFore[level]); }};
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3000;
    // The first rounds only load the glyphs and fill the caches.
    constexpr int kWarmUp = 24;
    for (int i = -kWarmUp; i < rounds; ++i) {
      const int k = i + kWarmUp;
      msg = kMessages[k % 4];
      level = k % 3;
      text = QString::fromUtf8(msg);
      for (int j = 0; j < 4; ++j) {
        const int which = (j + k) % 4;
        const double t = Timed(show[which]);
        if (i >= 0) times[which].push_back(t);
      }
      w.ToShowing();
    }
    const std::vector<double>& herald = times[0];
    const std::vector<double>& barTimes = times[1];
    const std::vector<double>& labelTimes = times[2];
    const std::vector<double>& bareTimes = times[3];
    const double h = bench::Mean(herald);
    bench::Figure("warning_vs_statusbar", h / bench::Mean(barTimes), 3, "<= 1.0");
    bench::Figure("warning_vs_label", h / bench::Mean(labelTimes), 3, "<= 1.0");
    bench::Figure("warning_vs_widget", h / bench::Mean(bareTimes), 3, "<= 1.2");
    std::fprintf(stderr, "  warning: %.1f us; status bar %.1f us, label %.1f us, bare widget %.1f us (means of %d)\n",
                 h * 1e6, bench::Mean(barTimes) * 1e6, bench::Mean(labelTimes) * 1e6, bench::Mean(bareTimes) * 1e6,
                 rounds);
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
      inBig.push_back(Timed([&] { big.Herald->Warning(nBig, 0, false); }));
      inSmall.push_back(Timed([&] { small.Herald->Warning(nSmall, 0, false); }));
      big.ToShowing();
    }
    bench::Figure("lookup_ratio", bench::Mean(inBig) / bench::Mean(inSmall), 3, "<= 1.2");
    std::fprintf(stderr, "  lookup: million lines %.1f us, three lines %.1f us\n", bench::Mean(inBig) * 1e6,
                 bench::Mean(inSmall) * 1e6);
  }
  TClock::Real();
  return 0;
}
