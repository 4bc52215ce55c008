/*
 * Wraps a QCheckBox as a control and paints the caption itself where the style's layout would
 * leave too little room. The state is held twice, in FChecked and in the widget: a user's click
 * arrives through the clicked signal and is copied into the field, while SetChecked stores the
 * value and passes it to the widget. Both ways then run Click, except that SetChecked leaves it
 * out during loading.
 */
#include "checkbox.h"

#include <QCheckBox>
#include <QStylePainter>

#include "checkbox_p.h"
#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"

namespace {

// Draws the caption where CheckBoxCaptionRect puts it: the style's own layout while
// the caption fits there, else the classic one, so that a width a form stored for it
// still shows the whole caption ("Beep" lost its "p").
class CheckBoxHandle : public TControlHandle<QCheckBox> {
public:
  using TControlHandle<QCheckBox>::TControlHandle;

protected:
  void paintEvent(QPaintEvent* e) override
  {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect caption = CheckBoxCaptionRect(*this, option);
    // Equal rectangles mean that the caption is empty or fits, so Qt's own painting will do.
    // Otherwise, with an indicator 13 pixels wide in a check box 97 wide, the caption starts at 17
    // and gets 80 pixels.
    if (caption == style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this)) {
      QCheckBox::paintEvent(e);
      return;
    }
    QStylePainter p(this);
    QStyleOptionButton box(option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // Box and label are drawn separately, each from its own copy of the option: drawn as one
    // control, the style would put the caption back in its own place.
    box.rect = indicator;
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
    QStyleOptionButton label(option);
    label.rect = caption;
    p.drawControl(QStyle::CE_CheckBoxLabel, label);
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      // The focus frame follows the text, not the whole room: a text of 70 pixels gets 72, while
      // one of 79 would need 81 and is cut to the 80 of the caption.
      focus.rect = caption.intersected(QRect(caption.left(), 0, fontMetrics().horizontalAdvance(option.text) + 2, height()));
      p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
};

} // namespace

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
  auto* h = new CheckBoxHandle(this, TControlAccess::BirthParent(this));
  h->resize(TCheckBoxDefaults::Width, TCheckBoxDefaults::Height);
  // clicked comes from the user only (mouse or space key); setChecked does not send it.
  QObject::connect(h, &QCheckBox::clicked, [this](bool checked) {
    // Set before Click, so that a handler reading GetChecked sees the new state.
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
  // Field and widget both change before Click runs; a handler that sets the same value again stops
  // at the test above instead of recursing.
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
  // Check box captions are drawn in the WindowText role, unlike those of push buttons, which use
  // ButtonText.
  SetRoleColor(h, QPalette::WindowText, ToQColor(GetFont()->GetColor()));
}
