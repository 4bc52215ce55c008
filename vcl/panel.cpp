#include "panel.h"

#include <QPainter>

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
      p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(caption));
    }
  }

private:
  TCustomPanel* FPanel;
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
