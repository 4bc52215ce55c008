#include "heraldbar.h"

#include <QApplication>
#include <QResizeEvent>

#include <cmath>
#include <exception>
#include <utility>

#include "application.h"
#include "bitmap.h"
#include "bitmap_p.h"
#include "controls_p.h"
#include "graphics.h"
#include "herald.h"
#include "heraldbar_p.h"
#include "sysutils.h"
#include "vkeys_p.h"

namespace {

QColor toQColor(TColor color)
{
  const TColor rgb = ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// An invalid colour stands for the default.
TColor fromQColor(const QColor& color, TColor fallback)
{
  return color.isValid() ? RGB(color.red(), color.green(), color.blue()) : fallback;
}

// The virtual-key code of a key that can end a lock, or 0.
Word virtualKeyOf(Qt::Key key)
{
  if (key == Qt::Key_Enter) return VK_RETURN;
  for (Word vk = 1; vk < 256; ++vk)
    if (QtKeyOf(vk) == key) return vk;
  return 0;
}

// While a warning waits (for an earlier one's colour phase, or for the unlock), the
// program asking its QApplication to quit (quit(), or its last window closed) is the
// layer's application asked to quit: the wait ends, and the program's event loop then
// ends as asked. Watched only while a warning waits, so the program's events pass no
// filter otherwise.
class QuitFilter : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) Application->Terminate();
    return false;
  }
};

class QuitWatch {
public:
  QuitWatch()
  {
    if (depth++ == 0) qApp->installEventFilter(&filter());
  }
  ~QuitWatch()
  {
    if (--depth == 0) qApp->removeEventFilter(&filter());
  }
  Q_DISABLE_COPY(QuitWatch)

private:
  static QuitFilter& filter()
  {
    static QuitFilter* f = new QuitFilter; // never freed: it outlives every bar
    return *f;
  }
  static inline int depth = 0;
};

// Each kind of the bar and the strip's message type for it.
constexpr std::pair<HeraldBar::MessageType, TMsgDlgType> kMessageTypes[] = {
    {HeraldBar::Custom, mtCustom},           {HeraldBar::Warning, mtWarning},       {HeraldBar::Error, mtError},
    {HeraldBar::Information, mtInformation}, {HeraldBar::Question, mtConfirmation},
};

HeraldBar::MessageType messageTypeOf(TMsgDlgType type)
{
  for (const auto& [kind, dlgType] : kMessageTypes)
    if (dlgType == type) return kind;
  return HeraldBar::Custom;
}

// Whether Type is one of the bar's kinds; Result is then its message type.
bool toMsgDlgType(HeraldBar::MessageType type, TMsgDlgType& result)
{
  for (const auto& [kind, dlgType] : kMessageTypes)
    if (kind == type) {
      result = dlgType;
      return true;
    }
  return false;
}

// TDateTime counts days from 1899-12-30, local time.
QDateTime toQDateTime(TDateTime time)
{
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return epoch.addMSecs(static_cast<qint64>(std::llround(time * 86400000.0)));
}

} // namespace

// ---- HeraldBarPrivate -------------------------------------------------------------

HeraldBarPrivate::HeraldBarPrivate(HeraldBar* q) : q_ptr(q) {}

HeraldBarPrivate::~HeraldBarPrivate() = default;

template <class F>
bool HeraldBarPrivate::call(const char* what, F&& step)
{
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    qWarning("HeraldBar: %s: %s", what, ExceptionMessage(e).c_str());
  } catch (...) {
    qWarning("HeraldBar: %s failed", what);
  }
  return false;
}

void HeraldBarPrivate::attach()
{
  Q_Q(HeraldBar);
  // The program's own QApplication: the layer attaches to it and makes none.
  static int argc = 0;
  Application->Initialize(argc, nullptr);

  herald = std::make_unique<THerald>(nullptr);
  TControlAccess::SetParentWidget(herald.get(), q);
  herald->SetBounds(0, 0, q->width(), q->height());
  herald->SetOnTimer([q](TObject*) { Q_EMIT q->timerFired(); });
  herald->SetOnUnlock([this](TObject*) { unlockedByUser(); });
  herald->SetOnAction([q](TObject*) { Q_EMIT q->actionTriggered(); });
  herald->OnClick = [q](TObject*) { Q_EMIT q->clicked(); };
  QObject::connect(qApp, &QApplication::focusChanged, q,
                   [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

void HeraldBarPrivate::focusChanged(QWidget* old, QWidget* now)
{
  Q_Q(HeraldBar);
  // The lock takes the focus into the strip: the first widget it left outside the bar
  // is where it goes back to (a nested lock keeps it).
  if (!herald->Locked() || previousFocus || !old || !now) return;
  if (q->isAncestorOf(now) && old != q && !q->isAncestorOf(old)) previousFocus = old;
}

void HeraldBarPrivate::unlockedByUser()
{
  Q_Q(HeraldBar);
  const QPointer<HeraldBar> self(q);
  QWidget* previous = previousFocus.data();
  previousFocus = nullptr;
  // Taking the focus may run the program's code, which may free the bar.
  if (previous && previous->isVisible() && previous->isEnabled()) previous->setFocus(Qt::OtherFocusReason);
  if (self) Q_EMIT q->unlocked();
}

// ---- HeraldBar --------------------------------------------------------------------

HeraldBar::HeraldBar(QWidget* parent) : QWidget(parent), d_ptr(new HeraldBarPrivate(this))
{
  Q_D(HeraldBar);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  d->attach();
}

HeraldBar::~HeraldBar()
{
  Q_D(HeraldBar);
  // Out of the bar first: a strip freed from inside one of its own events keeps its
  // handle until that event is over, which the bar's own children would not.
  TControlAccess::SetParentWidget(d->herald.get(), nullptr);
  d->herald.reset();
}

#define HERALD_BAR_VALUE(Type, getter, setter, Get, Set)                                                               \
  Type HeraldBar::getter() const { return d_func()->herald->Get(); }                                                   \
  void HeraldBar::setter(Type value)                                                                                   \
  {                                                                                                                    \
    Q_D(HeraldBar);                                                                                                    \
    d->call(#setter, [&] { d->herald->Set(value); });                                                                  \
  }

HERALD_BAR_VALUE(int, colorTime, setColorTime, GetColorTime, SetColorTime)
HERALD_BAR_VALUE(int, warningTime, setWarningTime, GetWarningTime, SetWarningTime)
HERALD_BAR_VALUE(bool, doBeep, setDoBeep, GetDoBeep, SetDoBeep)
HERALD_BAR_VALUE(bool, pauseOnHover, setPauseOnHover, GetPauseOnHover, SetPauseOnHover)
HERALD_BAR_VALUE(int, historySize, setHistorySize, GetHistorySize, SetHistorySize)
HERALD_BAR_VALUE(bool, notifyInactive, setNotifyInactive, GetNotifyInactive, SetNotifyInactive)
HERALD_BAR_VALUE(int, lockButtonNumGlyphs, setLockButtonNumGlyphs, GetLockButtonNumGlyphs, SetLockButtonNumGlyphs)
HERALD_BAR_VALUE(int, lockButtonTop, setLockButtonTop, GetLockButtonTop, SetLockButtonTop)
#undef HERALD_BAR_VALUE

// Values the bar's least size leaves room for.
#define HERALD_BAR_ROOM(Type, getter, setter, Get, Set)                                                                \
  Type HeraldBar::getter() const { return d_func()->herald->Get(); }                                                   \
  void HeraldBar::setter(Type value)                                                                                   \
  {                                                                                                                    \
    Q_D(HeraldBar);                                                                                                    \
    if (d->call(#setter, [&] { d->herald->Set(value); })) updateGeometry();                                            \
  }

HERALD_BAR_ROOM(bool, showClose, setShowClose, GetShowClose, SetShowClose)
HERALD_BAR_ROOM(int, lockButtonHeight, setLockButtonHeight, GetLockButtonHeight, SetLockButtonHeight)
HERALD_BAR_ROOM(int, lockButtonWidth, setLockButtonWidth, GetLockButtonWidth, SetLockButtonWidth)
HERALD_BAR_ROOM(int, lockButtonLeft, setLockButtonLeft, GetLockButtonLeft, SetLockButtonLeft)
#undef HERALD_BAR_ROOM

#define HERALD_BAR_COLOR(getter, setter, resetter, Get, Set, Default)                                                  \
  QColor HeraldBar::getter() const { return toQColor(d_func()->herald->Get()); }                                       \
  void HeraldBar::setter(const QColor& color) { d_func()->herald->Set(fromQColor(color, Default)); }                   \
  void HeraldBar::resetter() { d_func()->herald->Set(Default); }

HERALD_BAR_COLOR(warningBGColor0, setWarningBGColor0, resetWarningBGColor0, GetWarningBGColor0, SetWarningBGColor0,
                 THeraldDefaults::WarningBGColor)
HERALD_BAR_COLOR(warningFGColor0, setWarningFGColor0, resetWarningFGColor0, GetWarningFGColor0, SetWarningFGColor0,
                 THeraldDefaults::WarningFGColor)
HERALD_BAR_COLOR(warningBGColor1, setWarningBGColor1, resetWarningBGColor1, GetWarningBGColor1, SetWarningBGColor1,
                 THeraldDefaults::WarningBGColor)
HERALD_BAR_COLOR(warningFGColor1, setWarningFGColor1, resetWarningFGColor1, GetWarningFGColor1, SetWarningFGColor1,
                 THeraldDefaults::WarningFGColor)
HERALD_BAR_COLOR(warningBGColor2, setWarningBGColor2, resetWarningBGColor2, GetWarningBGColor2, SetWarningBGColor2,
                 THeraldDefaults::WarningBGColor)
HERALD_BAR_COLOR(warningFGColor2, setWarningFGColor2, resetWarningFGColor2, GetWarningFGColor2, SetWarningFGColor2,
                 THeraldDefaults::WarningFGColor)
#undef HERALD_BAR_COLOR

Qt::Key HeraldBar::unlockKey() const
{
  Q_D(const HeraldBar);
  const Word vk = d->herald->GetUnlockKey();
  if (virtualKeyOf(d->unlockKey) == vk) return d->unlockKey;
  const int key = QtKeyOf(vk);
  return key ? static_cast<Qt::Key>(key) : Qt::Key_unknown;
}

void HeraldBar::setUnlockKey(Qt::Key key)
{
  Q_D(HeraldBar);
  const Word vk = virtualKeyOf(key);
  if (!vk) {
    qWarning("HeraldBar: setUnlockKey: key 0x%x cannot end a lock", static_cast<unsigned>(key));
    return;
  }
  d->herald->SetUnlockKey(vk);
  d->unlockKey = key;
}

#define HERALD_BAR_TYPE(n)                                                                                             \
  HeraldBar::MessageType HeraldBar::warningType##n() const                                                             \
  {                                                                                                                    \
    return messageTypeOf(d_func()->herald->GetWarningType##n());                                                       \
  }                                                                                                                    \
  void HeraldBar::setWarningType##n(MessageType type)                                                                  \
  {                                                                                                                    \
    Q_D(HeraldBar);                                                                                                    \
    TMsgDlgType dlgType = mtCustom;                                                                                    \
    if (!toMsgDlgType(type, dlgType)) {                                                                                \
      qWarning("HeraldBar: setWarningType" #n ": %d is not a message type", static_cast<int>(type));                   \
      return;                                                                                                          \
    }                                                                                                                  \
    if (dlgType == d->herald->GetWarningType##n()) return;                                                             \
    d->herald->SetWarningType##n(dlgType);                                                                             \
    /* The least width makes room for the icon. */                                                                     \
    updateGeometry();                                                                                                  \
    Q_EMIT warningType##n##Changed(type);                                                                              \
  }

HERALD_BAR_TYPE(0)
HERALD_BAR_TYPE(1)
HERALD_BAR_TYPE(2)
#undef HERALD_BAR_TYPE

QString HeraldBar::actionCaption() const { return QString::fromStdString(d_func()->herald->GetActionCaption()); }

void HeraldBar::setActionCaption(const QString& caption)
{
  d_func()->herald->SetActionCaption(caption.toStdString());
  updateGeometry();
}

QString HeraldBar::msgFile() const { return QString::fromStdString(d_func()->herald->GetMsgFile()); }

void HeraldBar::setMsgFile(const QString& path)
{
  Q_D(HeraldBar);
  const String name = path.toStdString();
  // The list is read whole before it replaces the old one: a file that cannot be
  // read changes nothing.
  if (!name.empty() && !d->call("setMsgFile", [&] { d->herald->GetMsgText()->LoadFromFile(name); })) return;
  d->herald->SetMsgFile(name);
}

QStringList HeraldBar::msgText() const
{
  const TStrings* lines = d_func()->herald->GetMsgText();
  QStringList result;
  result.reserve(lines->Count());
  for (int i = 0; i < lines->Count(); ++i) result.append(QString::fromStdString(lines->Strings(i)));
  return result;
}

void HeraldBar::setMsgText(const QStringList& lines)
{
  std::vector<String> text;
  text.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) text.push_back(line.toStdString());
  d_func()->herald->GetMsgText()->Assign(std::move(text));
}

QPixmap HeraldBar::lockButtonGlyph() const
{
  const TBitmap* glyph = d_func()->herald->GetGlyph();
  return glyph->Empty() ? QPixmap() : QPixmap::fromImage(glyph->Private()->Image);
}

void HeraldBar::setLockButtonGlyph(const QPixmap& glyph)
{
  Q_D(HeraldBar);
  if (glyph.isNull()) {
    d->herald->SetGlyph(nullptr);
    return;
  }
  TBitmap bitmap;
  bitmap.Private()->Image = glyph.toImage().convertToFormat(QImage::Format_RGB32);
  d->herald->SetGlyph(&bitmap);
}

QString HeraldBar::message() const { return QString::fromStdString(d_func()->herald->GetCaption()); }

bool HeraldBar::isLocked() const { return d_func()->herald->Locked(); }

int HeraldBar::historyCount() const { return d_func()->herald->HistoryCount(); }

HeraldBar::HistoryItem HeraldBar::historyItem(int index) const
{
  Q_D(const HeraldBar);
  if (index < 0 || index >= d->herald->HistoryCount()) return {};
  const THeraldHistoryItem item = d->herald->HistoryItem(index);
  return {QString::fromStdString(item.Text), item.Level, toQDateTime(item.Time)};
}

void HeraldBar::clearHistory() { d_func()->herald->ClearHistory(); }

bool HeraldBar::isHistoryShowing() const { return d_func()->herald->HistoryShowing(); }

void HeraldBar::showHistory() { d_func()->herald->ShowHistory(); }

QSize HeraldBar::sizeHint() const
{
  const QSize least = minimumSizeHint();
  return QSize(std::max(least.width(), fontMetrics().averageCharWidth() * 40), least.height());
}

QSize HeraldBar::minimumSizeHint() const
{
  Q_D(const HeraldBar);
  // A line of text with room above and below, and room for the padlock.
  const int height = std::max(fontMetrics().height() + 8, d->herald->GetLockButtonHeight() + 4);
  // The caption keeps the same room at both sides, for the padlock, the icon and the
  // buttons at the widest: between them, at least a message's "…" shows.
  const int width = 2 * d->herald->GreatestCaptionMargin(height) + fontMetrics().horizontalAdvance(QChar(0x2026));
  return QSize(width, height);
}

void HeraldBar::warning(const QString& message, int level, bool lock)
{
  Q_D(HeraldBar);
  // Only a user who can reach the bar can unlock it: a lock in a bar not on the screen
  // (its window not shown yet, say) or disabled would hold the program for ever.
  if (lock && !(isVisible() && isEnabled())) {
    qWarning("HeraldBar: warning: the bar is %s, so the warning is shown without its lock",
             isVisible() ? "disabled" : "not shown");
    lock = false;
  }
  const QuitWatch watch;
  // The strip may be freed while it waits; after the call nothing of it is touched.
  d->call("warning", [&] { d->herald->Warning(message.toStdString(), level, lock); });
}

void HeraldBar::warning(int messageNumber, int level, bool lock)
{
  warning(QString::number(messageNumber), level, lock);
}

void HeraldBar::resizeEvent(QResizeEvent* event)
{
  Q_D(HeraldBar);
  QWidget::resizeEvent(event);
  // The strip fills the bar; its resize keeps the padlock centred.
  d->herald->SetBounds(0, 0, event->size().width(), event->size().height());
}
