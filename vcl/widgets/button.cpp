/*
 * Wraps a QPushButton as a control. The constructor makes the widget and hands it to the control
 * layer; after that, caption and font changes go down to it through TextChanged and FontChanged,
 * and clicks come back through Click. The flat state has no field here: the widget itself holds
 * it.
 */
#include "button.h"

#include <QPushButton>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TClassInfo& TButton::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {publish::Hint(),     publish::Caption(),    publish::Enabled(),
                                        publish::Font(),     publish::ParentFont(), publish::ParentShowHint(),
                                        publish::ShowHint(), publish::TabOrder(),   publish::TabStop(TButtonDefaults::TabStop),
                                        publish::Visible(),  publish::OnClick()};
  static const TClassInfo info("TButton", &TWinControl::StaticClassInfo(), FactoryOf<TButton>(), props);
  return info;
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new TControlHandle<QPushButton>(this, TControlAccess::BirthParent(this));
  h->setAutoDefault(false);
  h->resize(TButtonDefaults::Width, TButtonDefaults::Height);
  // The handler may free the button: Click runs it through CallHandler and touches
  // nothing afterwards, and Qt checks its own widget before going on.
  QObject::connect(h, &QPushButton::clicked, [this] { Click(); });
  // Comes after the resize, because SetHandle copies the widget's size into the control's bounds.
  TControlAccess::SetHandle(this, h);
  SetAcceptsClickFocus(true);
  SetTabStop(TButtonDefaults::TabStop);
  FontChanged();
}

bool TButton::GetFlat() const { return static_cast<QPushButton*>(TControlAccess::Handle(this))->isFlat(); }

void TButton::SetFlat(bool Value) { static_cast<QPushButton*>(TControlAccess::Handle(this))->setFlat(Value); }

// Until the button is on a window its font may still be waiting, and the hint is then measured in
// the font the widget has.
int TButton::CaptionWidth() const { return TControlAccess::Handle(this)->sizeHint().width(); }

void TButton::TextChanged()
{
  static_cast<QPushButton*>(TControlAccess::Handle(this))->setText(QString::fromStdString(GetCaption()));
}

void TButton::FontChanged()
{
  TWinControl::FontChanged();
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  // The colour is no part of the QFont that the base class hands over, so it goes into the
  // palette, even while the font itself waits for a window.
  SetRoleColor(h, QPalette::ButtonText, ToQColor(GetFont()->GetColor()));
}
