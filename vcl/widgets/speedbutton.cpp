/*
 * Draws a bevelled button on a plain widget and turns left-button presses into clicks. The handle
 * keeps nothing but a pointer to its button: a paint reads the pressed state, glyph, caption and
 * font afresh from there. A press sets the pressed state through SetPressed; the release clears it
 * and calls Click if the pointer is still inside. Changes on the button's side only store a value
 * and ask for a repaint, so how it looks is decided in paintEvent alone.
 */
#include "speedbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "bitmap_p.h"
#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

namespace {

class SpeedButtonHandle : public TControlHandle<QWidget> {
public:
  explicit SpeedButtonHandle(TSpeedButton* Button)
      : TControlHandle<QWidget>(Button, TControlAccess::BirthParent(Button)), FButton(Button)
  {
    // It paints every pixel of its rectangle: the strip under it need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (!Control()) return;
    QPainter p(this);
    const QRect r = rect();
    const bool pressed = FButton->IsPressed();
    p.fillRect(r, ToQColor(clBtnFace));
    if (r.width() > 1 && r.height() > 1) {
      const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
      p.setPen(pressed ? dark : light);
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(pressed ? light : dark);
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
    }
    const TBitmap* glyph = FButton->GetGlyph();
    if (!glyph->Empty()) {
      const QImage& image = glyph->Private()->Image;
      const int n = FButton->GetNumGlyphs();
      // The pictures lie side by side, equally wide: an image 32 wide with NumGlyphs 2 gives w =
      // 16, and the disabled picture is columns 16 to 31. Disabled is tested before pressed, and a
      // state without a picture of its own falls back to the first.
      const int w = image.width() / n;
      int index = 0;
      if (!FButton->GetEnabled() && n >= 2)
        index = 1;
      else if (pressed && n >= 3)
        index = 2;
      QImage part = image.copy(index * w, 0, w, image.height()).convertToFormat(QImage::Format_ARGB32);
      // Taken from the whole image, not the part, so the pictures share one transparent colour.
      // The mask below leaves alpha out of the comparison.
      const QRgb transparent = TransparentRgb(image);
      for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
          if ((line[x] & 0xFFFFFF) == transparent) line[x] = 0;
      }
      // In logical pixels, before any scaling: a 16-pixel picture in a 30-pixel button starts at
      // 7, or at 8 while pressed.
      int x = (r.width() - part.width()) / 2, y = (r.height() - part.height()) / 2;
      if (pressed) {
        ++x;
        ++y;
      }
      if (!FButton->GetEnabled() && n < 2) p.setOpacity(0.4);
      // Pixel art stays crisp on dense screens: each pixel becomes a block of whole
      // device pixels (nearest neighbour, never smoothed).
      const qreal dpr = devicePixelRatioF();
      if (dpr != 1.0) {
        const QSize logical = part.size();
        part = part.scaled(qRound(logical.width() * dpr), qRound(logical.height() * dpr), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
        // At a ratio of 1.5 a 16-pixel picture is now 24 wide; with the ratio set it covers 16
        // logical pixels again, so x and y still hold.
        part.setDevicePixelRatio(dpr);
      }
      p.drawImage(QPointF(x, y), part);
    } else if (!FButton->GetCaption().empty()) {
      p.setFont(ToQFont(*FButton->GetFont()));
      p.setPen(ToQColor(FButton->GetFont()->GetColor()));
      p.drawText(r, Qt::AlignCenter, QString::fromStdString(FButton->GetCaption()));
    }
  }
  void mousePressEvent(QMouseEvent* e) override
  {
    if (Control() && e->button() == Qt::LeftButton && FButton->GetEnabled()) FButton->SetPressed(true);
  }
  void mouseReleaseEvent(QMouseEvent* e) override
  {
    if (!Control() || e->button() != Qt::LeftButton || !FButton->IsPressed()) return;
    // Cleared before Click, so the handler runs with the button already up. Click stays last:
    // nothing of the button is touched after it.
    FButton->SetPressed(false);
    if (rect().contains(e->position().toPoint())) FButton->Click();
  }

private:
  TSpeedButton* FButton;
};

} // namespace

const TClassInfo& TSpeedButton::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {
      publish::Caption(),
      publish::Enabled(),
      publish::Font(),
      ObjectProp<&TSpeedButton::GetGlyph>("Glyph"),
      IntProp<&TSpeedButton::GetNumGlyphs, &TSpeedButton::SetNumGlyphs>("NumGlyphs", TSpeedButtonDefaults::NumGlyphs),
      publish::ParentFont(),
      publish::ParentShowHint(),
      publish::ShowHint(),
      publish::Hint(),
      publish::Visible(),
      publish::OnClick()};
  static const TClassInfo info("TSpeedButton", &TGraphicControl::StaticClassInfo(), FactoryOf<TSpeedButton>(), props);
  return info;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>())
{
  auto* h = new SpeedButtonHandle(this);
  h->resize(TSpeedButtonDefaults::Width, TSpeedButtonDefaults::Height);
  h->setFocusPolicy(Qt::NoFocus);
  TControlAccess::SetHandle(this, h);
  // A reader announces it as the button it is, by its caption.
  SetAccessibleRole(TAccessibleRole::PushButton);
  // SetGlyph relies on this for its repaint; it changes FGlyph in place and never replaces it, so
  // the handler stays attached.
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton() { Destroying(); }

void TSpeedButton::SetGlyph(const TBitmap* Value)
{
  if (Value)
    FGlyph->Assign(*Value);
  else
    FGlyph->Clear();
}

void TSpeedButton::SetNumGlyphs(int Value)
{
  // The lower bound also keeps paintEvent from dividing by zero.
  if (Value < 1 || Value > 4) throw EPropertyError("NumGlyphs must be 1 to 4, not " + IntToStr(Value));
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetPressed(bool Value)
{
  if (Value == FPressed) return;
  FPressed = Value;
  Update();
}

void TSpeedButton::TextChanged() { Invalidate(); }
