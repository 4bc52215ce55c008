#include "label.h"

#include <QFontMetrics>
#include <QLabel>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TClassInfo& TLabel::StaticClassInfo()
{
  using D = TLabelDefaults;
  static constexpr TPropInfo props[] = {publish::Hint(),
                                        publish::Align(),
                                        BoolProp<&TLabel::GetAutoSize, &TLabel::SetAutoSize>("AutoSize", D::AutoSize),
                                        publish::Caption(),
                                        publish::Color(D::UnstoredColor),
                                        publish::Enabled(),
                                        publish::Font(),
                                        publish::ParentColor(D::ParentColor),
                                        publish::ParentFont(),
                                        publish::ParentShowHint(),
                                        publish::ShowHint(),
                                        publish::Visible()};
  static const TClassInfo info("TLabel", &TGraphicControl::StaticClassInfo(), FactoryOf<TLabel>(), props);
  return info;
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
  auto* h = new TControlHandle<QLabel>(this, TControlAccess::BirthParent(this));
  // Captions are plain text: a file name with '<' in it is no markup.
  h->setTextFormat(Qt::PlainText);
  h->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  h->setFocusPolicy(Qt::NoFocus);
  h->setAutoFillBackground(true);
  h->resize(TLabelDefaults::Width, TLabelDefaults::Height);
  TControlAccess::SetHandle(this, h);
  SetParentColor(TLabelDefaults::ParentColor);
  // No palette yet: the font waits until the label is on a window (SetHandle), and the
  // font, once given, gives the palette too (FontChanged).
}

void TLabel::SetAutoSize(bool Value)
{
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::AdjustBounds()
{
  if (!FAutoSize || IsLoading() || (ComponentState() & csDestroying)) return;
  const QFontMetrics metrics(ToQFont(*GetFont()));
  const QString text = QString::fromStdString(GetCaption());
  SetBounds(FLeft, FTop, metrics.horizontalAdvance(text), metrics.height());
}

void TLabel::TextChanged()
{
  static_cast<QLabel*>(TControlAccess::Handle(this))->setText(QString::fromStdString(GetCaption()));
  AdjustBounds();
}

void TLabel::ApplyPalette()
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  QPalette pal = h->palette();
  pal.setColor(QPalette::Window, ToQColor(GetColor()));
  pal.setColor(QPalette::WindowText, ToQColor(GetFont()->GetColor()));
  h->setPalette(pal);
}

void TLabel::ColorChanged() { ApplyPalette(); }

void TLabel::FontChanged()
{
  TGraphicControl::FontChanged();
  ApplyPalette();
  AdjustBounds();
}
