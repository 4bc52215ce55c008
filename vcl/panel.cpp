#include "panel.h"

#include <QPainter>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish_p.h"

const TEnumNames BevelCutNames{{{bvNone, "bvNone"}, {bvLowered, "bvLowered"}, {bvRaised, "bvRaised"}}};

namespace {

class PanelHandle : public TControlHandle<QWidget> {
public:
  PanelHandle(TCustomPanel* Panel) : TControlHandle<QWidget>(Panel), FPanel(Panel)
  {
    // The panel paints every pixel of its rectangle: what lies under it (the form's
    // background) need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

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
    if (!FCaption.isEmpty()) {
      // The painter starts with the handle's font, which is the panel's (TControl keeps
      // it so); a Qt font made anew here had to be looked up again on every paint.
      p.setPen(ToQColor(FPanel->GetFont()->GetColor()));
      p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
  }

public:
  // The caption as painted: converted once per change rather than once per paint.
  void SetCaption(const QString& Value) { FCaption = Value; }

private:
  TCustomPanel* FPanel;
  QString FCaption;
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

void TCustomPanel::TextChanged()
{
  if (auto* h = static_cast<PanelHandle*>(TControlAccess::Handle(this))) h->SetCaption(QString::fromStdString(GetCaption()));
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
