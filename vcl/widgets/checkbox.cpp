#include "checkbox.h"

#include <QCheckBox>

#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

const TClassInfo& TCheckBox::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {publish::Hint(),
                                        publish::Caption(),
                                        BoolProp<&TCheckBox::GetChecked, &TCheckBox::SetChecked>("Checked", TCheckBoxDefaults::Checked),
                                        publish::Enabled(),
                                        publish::Font(),
                                        publish::ParentFont(),
                                        publish::ParentShowHint(),
                                        publish::ShowHint(),
                                        publish::TabOrder(),
                                        publish::TabStop(TCheckBoxDefaults::TabStop),
                                        publish::Visible(),
                                        publish::OnClick()};
  static const TClassInfo info("TCheckBox", &TWinControl::StaticClassInfo(), FactoryOf<TCheckBox>(), props);
  return info;
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new TControlHandle<QCheckBox>(this, TControlAccess::BirthParent(this));
  h->resize(TCheckBoxDefaults::Width, TCheckBoxDefaults::Height);
  // clicked comes from the user only (mouse or space key); setChecked does not send it.
  QObject::connect(h, &QCheckBox::clicked, [this](bool checked) {
    FChecked = checked;
    Click();
  });
  TControlAccess::SetHandle(this, h);
  SetAcceptsClickFocus(true);
  SetTabStop(TCheckBoxDefaults::TabStop);
  FontChanged();
}

void TCheckBox::SetChecked(bool Value)
{
  if (Value == FChecked) return;
  FChecked = Value;
  static_cast<QCheckBox*>(TControlAccess::Handle(this))->setChecked(Value);
  // No handler runs while a form file is being read.
  if (!IsLoading()) Click();
}

void TCheckBox::TextChanged()
{
  static_cast<QCheckBox*>(TControlAccess::Handle(this))->setText(QString::fromStdString(GetCaption()));
}

void TCheckBox::FontChanged()
{
  TWinControl::FontChanged();
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  SetRoleColor(h, QPalette::WindowText, ToQColor(GetFont()->GetColor()));
}
