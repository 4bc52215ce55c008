// The controls of Showcase's main form built directly with Qt widgets, as a program
// written for Qt would: the same window, positions, texts, hints, tab order and font,
// a status bar with a hidden padlock button for the strip. Shown and painted once;
// prints when that was done.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "firstpaint.h"

namespace {

const char* const kRowHint = "Message to be shown either in plain text or the linenumber of your chosen messagefile ";
const char* const kLockHint = "When checked the user must unlock the aplication with the unlock key";
const char* const kBeepHint = "Set Beeping on or of while showing the message";
const char* const kShowHint = "show the message on the panel";
const char* const kColorHint = "Set the background color in the panel at showtime  ";

const char* const kHelp[] = {
    "This Demo program shows you most of the capabilities of the Herald component.",
    "You can experiment with your own messages, wether you type them in directly in the ",
    "editbox or load it from file.",
    "When loading from file you enter the the linenumber of your message in the box to display it.",
    "Locking is optional. When locked the message remains on screen until the user unlocks the ",
    "application. ",
    "Beeping is optional as are the color settings.",
    "The file with samples is named sample.msg and was located in c:\\workbench\\test, use your own ",
    "message file at your convienience",
    "when using this component all color combinations can be used"};

struct Window {
  QWidget Top;
  std::vector<QWidget*> TabOrder;

  template <class W>
  W* Add(int x, int y, int w, int h, const char* hint = nullptr)
  {
    auto* c = new W(&Top);
    c->setGeometry(x, y, w, h);
    if (hint) c->setToolTip(QString::fromUtf8(hint));
    return c;
  }
  QLabel* Label(int x, int y, int w, const char* text)
  {
    auto* l = Add<QLabel>(x, y, w, 16);
    l->setText(text);
    return l;
  }
  QPushButton* Button(int x, int y, int w, int h, const char* text, const char* hint)
  {
    auto* b = Add<QPushButton>(x, y, w, h, hint);
    b->setText(text);
    TabOrder.push_back(b);
    return b;
  }
  QLineEdit* Edit(int x, int y, int w, const char* text, const char* hint)
  {
    auto* e = Add<QLineEdit>(x, y, w, 24, hint);
    e->setText(text);
    TabOrder.push_back(e);
    return e;
  }
  QCheckBox* Check(int x, int y, int w, int h, const char* text, const char* hint)
  {
    auto* c = Add<QCheckBox>(x, y, w, h, hint);
    c->setText(text);
    TabOrder.push_back(c);
    return c;
  }
};

// The padlock: two 16 x 16 images side by side, as the strip's glyph has them.
QPixmap Padlock()
{
  QPixmap p(32, 16);
  p.fill(QColor(128, 128, 0));
  QPainter g(&p);
  g.fillRect(4, 8, 8, 6, Qt::black);
  g.drawArc(5, 3, 6, 8, 0, 180 * 16);
  g.fillRect(20, 8, 8, 6, Qt::gray);
  return p;
}

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const double t0 = bench::Now();

  Window w;
  w.Top.setWindowTitle("Form1");
  QFont font("Arial");
  font.setPixelSize(13);
  w.Top.setFont(font);
  w.Top.resize(549, 377);

  w.Label(13, 101, 85, "Message Time");
  w.Label(13, 128, 62, "Color Time");
  w.Label(13, 155, 67, "Unlock Key");
  w.Label(248, 128, 4, "");
  w.Label(248, 100, 77, "Message file:");
  QPushButton* load = w.Button(368, 96, 153, 25, "Load from File", "Load a file with your messages");
  w.Button(464, 1, 55, 27, "Show", kShowHint);
  w.Button(464, 32, 55, 26, "Show", kShowHint);
  w.Button(464, 62, 55, 26, "Show", kShowHint);
  w.Edit(6, 3, 238, "Serious Error", kRowHint);
  w.Edit(6, 34, 238, "Warning", kRowHint);
  w.Edit(6, 64, 238, "Message", kRowHint);
  w.Check(310, 7, 51, 14, "Beep", kBeepHint)->setChecked(true);
  w.Edit(168, 100, 71, "5000", "Time in milliseconds the message is displayed ");
  w.Edit(168, 127, 71, "1000", "Time in milliseconds the panel is colored");
  w.Check(248, 6, 49, 17, "Lock", kLockHint)->setChecked(true);
  w.Check(248, 37, 49, 17, "Lock", kLockHint);
  w.Check(248, 67, 49, 17, "Lock", kLockHint);
  w.Edit(168, 155, 71, "27", "Decimal value of the Unlock key (default 27 = Esc)");
  w.Check(310, 37, 49, 17, "Beep", nullptr);
  w.Check(310, 67, 49, 17, "Beep", nullptr);
  w.Button(368, 2, 81, 25, "Set Color", kColorHint);
  w.Button(368, 33, 81, 25, "Set Color", kColorHint);
  w.Button(368, 63, 81, 25, "Set color", kColorHint);
  auto* memo = w.Add<QPlainTextEdit>(8, 184, 537, 169);
  // All the lines at once, as Showcase's memo takes them from its form: the view stays at
  // the first line (appended one by one, it follows the last and shows fewer).
  QStringList help;
  for (const char* line : kHelp) help << QString::fromUtf8(line);
  memo->setPlainText(help.join(QLatin1Char('\n')));
  w.TabOrder.push_back(memo);

  auto* bar = w.Add<QStatusBar>(0, 357, 549, 20);
  bar->setSizeGripEnabled(false);
  auto* padlock = new QToolButton(bar);
  padlock->setGeometry(2, 1, 18, 18);
  padlock->setIcon(QIcon(Padlock().copy(0, 0, 16, 16)));
  padlock->hide();
  w.TabOrder.push_back(bar);

  // Load from File comes first, as in the stored tab order.
  w.TabOrder.erase(std::find(w.TabOrder.begin(), w.TabOrder.end(), load));
  w.TabOrder.insert(w.TabOrder.begin(), load);
  for (std::size_t i = 1; i < w.TabOrder.size(); ++i) QWidget::setTabOrder(w.TabOrder[i - 1], w.TabOrder[i]);

  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    w.Top.move(area.x() + (area.width() - 557) / 2, area.y() + (area.height() - 404) / 2);
  }
  w.Top.show();
  bench::WaitForFirstPaint(&w.Top);
  bench::ReportFirstPaint(t0);
  return 0;
}
