#include "panel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish_p.h"

const TEnumNames BevelCutNames{{{bvNone, "bvNone"}, {bvLowered, "bvLowered"}, {bvRaised, "bvRaised"}}};

namespace {

class PanelHandle : public TControlHandle<QWidget> {
public:
  PanelHandle(TCustomPanel* Panel) : TControlHandle<QWidget>(Panel), FPanel(Panel) {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ToQColor(FPanel->GetColor()));
    if (FPanel->GetBevelOuter() != bvNone && r.width() > 1 && r.height() > 1) {
      const bool raised = FPanel->GetBevelOuter() == bvRaised;
      const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
      // One-pixel rectangles, not lines: the same pixels, but a line with the default
      // pen goes through the path stroker, which cost half of every Warning's repaint.
      const QColor topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
      p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
      p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
      p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
      p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    }
    const String caption = FPanel->GetCaption();
    if (!caption.empty()) {
      p.setFont(ToQFont(*FPanel->GetFont()));
      p.setPen(ToQColor(FPanel->GetFont()->GetColor()));
      const QString whole = QString::fromStdString(caption);
      const QString shown = Shown(whole, p.fontMetrics(), r);
      // A caption that fits is drawn as ever, centred in the whole panel.
      p.drawText(shown == whole ? r : CaptionRoom(r), Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
  }

public:
  // The caption as drawn in R (the panel's rectangle) with the metrics Fm.
  QString Shown(const QString& Whole, const QFontMetrics& Fm, const QRect& R) const
  {
    if (!FPanel->GetElideCaption()) return Whole;
    return Fm.elidedText(Whole, Qt::ElideRight, std::max(0, CaptionRoom(R).width()), Qt::TextSingleLine);
  }
  QString Shown() const
  {
    const QString whole = QString::fromStdString(FPanel->GetCaption());
    return whole.isEmpty() ? whole : Shown(whole, QFontMetrics(ToQFont(*FPanel->GetFont()), this), rect());
  }

protected:
  QRect CaptionRoom(const QRect& R) const
  {
    const int m = std::min(FPanel->GetCaptionMargin(), R.width() / 2);
    return R.adjusted(m, 0, -m, 0);
  }

  bool event(QEvent* e) override
  {
    if (e->type() == QEvent::ToolTip && Control() && FPanel->GetElideCaption()) {
      const QString whole = QString::fromStdString(FPanel->GetCaption());
      if (!whole.isEmpty() && Shown() != whole) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), whole, this);
        return true;
      }
    }
    return TControlHandle<QWidget>::event(e);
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

private:
  TCustomPanel* FPanel;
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
  static const TClassInfo info(
      "TPanel", &TCustomPanel::StaticClassInfo(), FactoryOf<TPanel>(),
      {publish::Align(), EnumProp<TCustomPanel, TBevelCut>("BevelOuter", &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter, BevelCutNames, bvRaised), publish::Caption(), publish::Color(clBtnFace),
       publish::Font(), publish::ParentColor(false), publish::ParentFont(), publish::ParentShowHint(),
       publish::ShowHint(), publish::Hint(), publish::TabOrder(), publish::Visible(), publish::OnClick()});
  return info;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new PanelHandle(this);
  h->resize(185, 41);
  TControlAccess::SetHandle(this, h);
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

String TCustomPanel::ShownCaption() const
{
  const auto* h = static_cast<const PanelHandle*>(TControlAccess::Handle(this));
  return h ? h->Shown().toStdString() : GetCaption();
}

void TCustomPanel::TextChanged() { Invalidate(); }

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
