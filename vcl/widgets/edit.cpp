/*
 * Backs a single-line edit control with a QLineEdit and registers its class information. Typing
 * comes in through the textEdited signal, which hands the text to TextFromHandle and then fires
 * OnChange. The other way, TextChanged, ColorChanged and SetReadOnly push the control's state to
 * the line edit. They use the handle without a null check, so the constructor sets it before it
 * assigns the colour.
 */
#include "edit.h"

#include <QLineEdit>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TClassInfo& TCustomEdit::StaticClassInfo()
{
  static const TClassInfo info("TCustomEdit", &TWinControl::StaticClassInfo());
  return info;
}

const TClassInfo& TEdit::StaticClassInfo()
{
  using D = TEditDefaults;
  static constexpr TPropInfo props[] = {
      publish::Color(D::Color),
      publish::Enabled(),
      publish::Font(),
      publish::ParentColor(false),
      publish::ParentFont(),
      publish::ParentShowHint(),
      publish::ShowHint(),
      publish::Hint(),
      BoolProp<&TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", D::ReadOnly),
      publish::TabOrder(),
      publish::TabStop(D::TabStop),
      publish::Text(),
      publish::Visible()};
  static const TClassInfo info("TEdit", &TCustomEdit::StaticClassInfo(), FactoryOf<TEdit>(), props);
  return info;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new TControlHandle<QLineEdit>(this, TControlAccess::BirthParent(this));
  h->resize(TEditDefaults::Width, TEditDefaults::Height);
  QObject::connect(h, &QLineEdit::textEdited, [this](const QString& text) {
    TextFromHandle(text.toStdString());
    // Called through a copy, so a handler that assigns a new OnChange does not replace the event
    // object while it runs.
    const TNotifyEvent handler = OnChange;
    if (handler) CallHandler([&] { handler(this); });
  });
  TControlAccess::SetHandle(this, h);
  SetColor(TEditDefaults::Color);
  SetAcceptsClickFocus(true);
  SetTabStop(TEditDefaults::TabStop);
}

void TCustomEdit::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  static_cast<QLineEdit*>(TControlAccess::Handle(this))->setReadOnly(Value);
}

void TCustomEdit::TextChanged()
{
  // setText does not emit textEdited, so the constructor's lambda does not run and write the text
  // back; OnChange is fired here instead.
  static_cast<QLineEdit*>(TControlAccess::Handle(this))->setText(QString::fromStdString(GetText()));
  const TNotifyEvent handler = OnChange;
  if (handler) CallHandler([&] { handler(this); });
}

void TCustomEdit::ColorChanged() { SetRoleColor(TControlAccess::Handle(this), QPalette::Base, ToQColor(GetColor())); }
