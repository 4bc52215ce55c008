#include "label.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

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
  // As the label draws them: a line at each line break, a line spacing apart.
  const QStringList lines = QString::fromStdString(GetCaption()).split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int height = metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
  SetBounds(FLeft, FTop, width, height);
}

void TLabel::SetFocusControl(TWinControl* Value)
{
  FFocusControl.Reset(Value);
  // Qt's buddy is what readers take the labelled-by relation from.
  QWidget* target = Value ? TControlAccess::Handle(Value) : nullptr;
  static_cast<QLabel*>(TControlAccess::Handle(this))->setBuddy(target);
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
