/*
 * Draws panels through a Qt widget and publishes their properties by name. The panel holds the
 * values; its handle copies none of them and reads them back through the getters at each paint. So
 * a setter stores its value and calls Invalidate, and the next paintEvent works inwards from the
 * edge: fill, outer bevel, border, inner bevel, caption. TPanel adds no behaviour here, only the
 * property list, whose accessors are those of TCustomPanel.
 */
#include "panel.h"

#include <QPainter>

#include <algorithm>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TEnumNames BevelCutNames{{{bvNone, "bvNone"}, {bvLowered, "bvLowered"}, {bvRaised, "bvRaised"}}};

namespace {

// Paints a bevel Width pixels wide along the inside of R and returns the rectangle
// inside it. One-pixel rectangles, not lines: the same pixels, but a line with the
// default pen goes through the path stroker, which cost half of every Warning's
// repaint.
QRect PaintBevel(QPainter& p, QRect r, TBevelCut Cut, int Width)
{
  if (Cut == bvNone) return r;
  const bool raised = Cut == bvRaised;
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  // Light on the top and left reads as raised; swapping the two colours makes the same frame look
  // sunken.
  const QColor topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
  // Each pass takes two pixels off both dimensions, so a large Width stops once either side is
  // down to one pixel or less. At 185 x 41 a Width of 3 leaves 179 x 35.
  for (int i = 0; i < Width && r.width() > 1 && r.height() > 1; ++i) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Painted after the top and left edges, so the top right and bottom left corners take this
    // colour.
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

class PanelHandle : public TControlHandle<QWidget> {
public:
  PanelHandle(TCustomPanel* Panel) : TControlHandle<QWidget>(Panel), FPanel(Panel) {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    // FPanel is a plain pointer, so it is read only after this check.
    if (!Control()) return;
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, ToQColor(FPanel->GetColor()));
    r = PaintBevel(p, r, FPanel->GetBevelOuter(), FPanel->GetBevelWidth());
    // The border is the panel's own colour, already filled in.
    const int border = std::min(FPanel->GetBorderWidth(), (std::min(r.width(), r.height()) + 1) / 2);
    // The clamp lets a huge border just use up the rectangle: 183 x 39 allows at most 20, which
    // leaves a height of -1, so the inner bevel and the caption are skipped.
    r.adjust(border, border, -border, -border);
    r = PaintBevel(p, r, FPanel->GetBevelInner(), FPanel->GetBevelWidth());
    const String caption = FPanel->GetCaption();
    if (!caption.empty() && r.isValid()) {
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
  using P = TCustomPanel;
  // The bvRaised given for BevelOuter equals the initial value of FBevelOuter in the header;
  // change the two together.
  static const TClassInfo info(
      "TPanel", &TCustomPanel::StaticClassInfo(), FactoryOf<TPanel>(),
      {publish::Align(), EnumProp<P, TBevelCut>("BevelInner", &P::GetBevelInner, &P::SetBevelInner, BevelCutNames, bvNone),
       EnumProp<P, TBevelCut>("BevelOuter", &P::GetBevelOuter, &P::SetBevelOuter, BevelCutNames, bvRaised),
       IntProp<P, int>("BevelWidth", &P::GetBevelWidth, &P::SetBevelWidth, 1),
       IntProp<P, int>("BorderWidth", &P::GetBorderWidth, &P::SetBorderWidth, 0), publish::Caption(),
       publish::Color(clBtnFace), publish::Font(), publish::ParentColor(false), publish::ParentFont(),
       publish::ParentShowHint(), publish::ShowHint(), publish::Hint(), publish::TabOrder(), publish::Visible(),
       publish::OnClick()});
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

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value)
{
  // Checked before anything is stored, so a refused value leaves the panel as it was. A panel
  // without a bevel uses bvNone, not a width of 0.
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
