#include "panel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TEnumNames BevelCutNames{{{bvNone, "bvNone"}, {bvLowered, "bvLowered"}, {bvRaised, "bvRaised"}}};

namespace {

// Paints a bevel Width pixels wide along the inside of R, when P is given, and returns
// the rectangle inside it. One-pixel rectangles, not lines: the same pixels, filled
// directly, where a line with the default pen goes through Qt's path stroker.
QRect PaintBevel(QPainter* p, QRect r, TBevelCut Cut, int Width)
{
  if (Cut == bvNone) return r;
  const bool raised = Cut == bvRaised;
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  const QColor topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
  for (int i = 0; i < Width && r.width() > 1 && r.height() > 1; ++i) {
    if (p) {
      p->fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
      p->fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
      p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
      p->fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

class PanelHandle : public TControlHandle<QWidget> {
public:
  PanelHandle(TCustomPanel* Panel) : TControlHandle<QWidget>(Panel, TControlAccess::BirthParent(Panel)), FPanel(Panel)
  {
    // The panel paints every pixel of its rectangle: what lies under it (the form's
    // background) need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // The caption as it is drawn: whole, or elided to its room.
  QString Shown() const { return FCaption.isEmpty() ? FCaption : Shown(FCaption, fontMetrics(), Frame(nullptr)); }

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (!Control()) return;
    QPainter p(this);
    const TTextColors colors = FPanel->PaintedColors();
    p.fillRect(rect(), ToQColor(colors.Back));
    const QRect r = Frame(&p);
    if (!FCaption.isEmpty() && r.isValid()) {
      // The painter starts with the handle's font, which is the panel's (TControl keeps
      // it so); a Qt font made anew here had to be looked up again on every paint.
      p.setPen(ToQColor(colors.Font));
      const QString shown = Shown(FCaption, p.fontMetrics(), r);
      // A caption that fits is drawn as ever, centred in all the room there is.
      p.drawText(shown == FCaption ? r : CaptionRoom(r), Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
    if (FPanel->GetIcon() != mtCustom) {
      const int side = FPanel->IconSize();
      // A picture of the device's own pixels: one scaled up from the logical size blurs.
      const QPixmap icon = style()
                               ->standardIcon(StandardPixmapOf(FPanel->GetIcon()), nullptr, this)
                               .pixmap(QSize(side, side), devicePixelRatioF());
      p.drawPixmap(QRect(FPanel->GetIconLeft(), (height() - side) / 2, side, side), icon);
    }
  }
  static QStyle::StandardPixmap StandardPixmapOf(TMsgDlgType Type)
  {
    switch (Type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxQuestion;
    }
  }

  // The rectangle inside the bevels and the border, where the caption goes; with P the
  // bevels are painted too.
  QRect Frame(QPainter* P) const
  {
    QRect r = PaintBevel(P, rect(), FPanel->GetBevelOuter(), FPanel->GetBevelWidth());
    // The border is the panel's own colour, already filled in.
    const int border = std::min(FPanel->GetBorderWidth(), (std::min(r.width(), r.height()) + 1) / 2);
    r.adjust(border, border, -border, -border);
    return PaintBevel(P, r, FPanel->GetBevelInner(), FPanel->GetBevelWidth());
  }
  // Inside Frame, what CaptionMargin leaves at each side, counted from the panel's edge.
  QRect CaptionRoom(const QRect& Frame) const
  {
    const int m = std::min(FPanel->GetCaptionMargin(), width() / 2);
    return Frame.intersected(rect().adjusted(m, 0, -m, 0));
  }
  QString Shown(const QString& Whole, const QFontMetrics& Fm, const QRect& Frame) const
  {
    if (!FPanel->GetElideCaption()) return Whole;
    const int room = std::max(0, CaptionRoom(Frame).width());
    if (SurelyFits(Whole, Fm, room)) return Whole;
    return Fm.elidedText(Whole, Qt::ElideRight, room, Qt::TextSingleLine);
  }
  // Whether Whole fits Width for certain, without laying it out: most captions are
  // short, and need no text layout on every change. A character of the Latin
  // scripts comes from the font itself, no wider than its widest glyph; others may come
  // from a fallback font, and a tab reaches to the next tab stop.
  static bool SurelyFits(const QString& Whole, const QFontMetrics& Fm, int Width)
  {
    if (static_cast<qint64>(Whole.size()) * Fm.maxWidth() > Width) return false;
    return std::all_of(Whole.begin(), Whole.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x300; });
  }

  bool event(QEvent* e) override
  {
    if (e->type() == QEvent::ToolTip && Control() && FPanel->GetElideCaption()) {
      if (!FCaption.isEmpty() && Shown() != FCaption) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), FCaption, this);
        return true;
      }
    }
    const bool handled = TControlHandle<QWidget>::event(e);
    // The application's palette reaches a widget of no palette of its own (the layer
    // gives a panel none) as a change of its own palette.
    if ((e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::PaletteChange) && Control())
      FPanel->ThemeChanged();
    return handled;
  }

  // A click is a press and a release of the left button on the panel; the second
  // press of a double click makes a double click instead, not a second click.
  void mousePressEvent(QMouseEvent* e) override
  {
    if (e->button() != Qt::LeftButton) return TControlHandle<QWidget>::mousePressEvent(e);
    FPressed = true;
  }
  void mouseReleaseEvent(QMouseEvent* e) override
  {
    if (e->button() != Qt::LeftButton) return TControlHandle<QWidget>::mouseReleaseEvent(e);
    const bool click = FPressed && rect().contains(e->position().toPoint());
    FPressed = false;
    if (click && Control()) FPanel->Click();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override
  {
    if (e->button() != Qt::LeftButton) return TControlHandle<QWidget>::mouseDoubleClickEvent(e);
    FPressed = false;
    if (Control()) FPanel->DblClick();
  }

public:
  // The caption as painted: converted once per change rather than once per paint.
  void SetCaption(const QString& Value) { FCaption = Value; }

private:
  TCustomPanel* FPanel;
  QString FCaption;
  bool FPressed = false;
};

} // namespace

const TClassInfo& TCustomPanel::StaticClassInfo()
{
  static const TClassInfo info("TCustomPanel", &TWinControl::StaticClassInfo());
  return info;
}

const TClassInfo& TPanel::StaticClassInfo()
{
  using P = TCustomPanel;
  using D = TPanelDefaults;
  static constexpr TPropInfo props[] = {
      publish::Align(),
      EnumProp<&P::GetBevelInner, &P::SetBevelInner, BevelCutNames>("BevelInner", D::BevelInner),
      EnumProp<&P::GetBevelOuter, &P::SetBevelOuter, BevelCutNames>("BevelOuter", D::BevelOuter),
      IntProp<&P::GetBevelWidth, &P::SetBevelWidth>("BevelWidth", D::BevelWidth),
      IntProp<&P::GetBorderWidth, &P::SetBorderWidth>("BorderWidth", D::BorderWidth),
      publish::Caption(),
      publish::Color(D::Color),
      publish::Font(),
      publish::ParentColor(false),
      publish::ParentFont(),
      publish::ParentShowHint(),
      publish::ShowHint(),
      publish::Hint(),
      publish::TabOrder(),
      publish::Visible(),
      publish::OnClick()};
  static const TClassInfo info("TPanel", &TCustomPanel::StaticClassInfo(), FactoryOf<TPanel>(), props);
  return info;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new PanelHandle(this);
  h->resize(TPanelDefaults::Width, TPanelDefaults::Height);
  TControlAccess::SetHandle(this, h);
  SetColor(TPanelDefaults::Color);
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Invalidate();
}

void TCustomPanel::SetElideCaption(bool Value)
{
  if (Value == FElideCaption) return;
  FElideCaption = Value;
  Invalidate();
}

void TCustomPanel::SetCaptionMargin(int Value)
{
  Value = std::max(0, Value);
  if (Value == FCaptionMargin) return;
  FCaptionMargin = Value;
  Invalidate();
}

void TCustomPanel::SetIcon(TMsgDlgType Value)
{
  if (Value == FIcon) return;
  FIcon = Value;
  Invalidate();
}

void TCustomPanel::SetIconLeft(int Value)
{
  if (Value == FIconLeft) return;
  FIconLeft = Value;
  Invalidate();
}

void TCustomPanel::SetReadableColors(bool Value)
{
  if (Value == FReadableColors) return;
  FReadableColors = Value;
  Invalidate();
}

TTextColors TCustomPanel::PaintedColors() const
{
  const TColor font = GetFont()->GetColor(), back = GetColor();
  const TTextColors c = FReadableColors ? ReadableTextColors(font, back) : TTextColors{font, back};
  return {ColorToRGB(c.Font), ColorToRGB(c.Back)};
}

int TCustomPanel::IconSize() const
{
  const QWidget* h = TControlAccess::Handle(this);
  return h->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, h);
}

String TCustomPanel::ShownCaption() const
{
  const auto* h = static_cast<const PanelHandle*>(TControlAccess::Handle(this));
  return h ? h->Shown().toStdString() : GetCaption();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value)
{
  if (Value < 1) throw EPropertyError("BevelWidth must be at least 1, not " + IntToStr(Value));
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value)
{
  if (Value < 0) throw EPropertyError("BorderWidth must be at least 0, not " + IntToStr(Value));
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Invalidate();
}

void TCustomPanel::TextChanged()
{
  if (auto* h = static_cast<PanelHandle*>(TControlAccess::Handle(this)))
    h->SetCaption(QString::fromStdString(GetCaption()));
  Invalidate();
}

void TCustomPanel::ColorChanged()
{
  TWinControl::ColorChanged();
  Invalidate();
}

void TCustomPanel::FontChanged()
{
  TWinControl::FontChanged();
  Invalidate();
}
