// Controls as screen readers see them, through Qt's accessibility.
#include <QAccessible>
#include <QAccessibleWidget>

#include "controls.h"
#include "controls_p.h"

namespace {

// Answers Qt's questions about a widget from the control behind it. Only name and description come
// from the control; other texts, and a widget that has no control, are left to Qt's own
// implementation.
class ControlAccessible : public QAccessibleWidget {
public:
  ControlAccessible(QWidget* Widget, QAccessible::Role Role) : QAccessibleWidget(Widget, Role) {}

  QString text(QAccessible::Text t) const override
  {
    TControl* c = ControlOfHandle(widget());
    if (!c) return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name: return QString::fromStdString(c->GetAccessibleName());
    case QAccessible::Description: return QString::fromStdString(c->GetAccessibleDescription());
    default: return QAccessibleWidget::text(t);
    }
  }
};

// Roles without a case of their own become Client, a plain area.
QAccessible::Role QtRole(TAccessibleRole r)
{
  switch (r) {
  case TAccessibleRole::StatusBar: return QAccessible::StatusBar;
  case TAccessibleRole::StaticText: return QAccessible::StaticText;
  case TAccessibleRole::PushButton: return QAccessible::Button;
  default: return QAccessible::Client;
  }
}

// Returning null passes the object on, so Qt describes widgets without a control, and controls
// with the Default role, in its usual way.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
  auto* w = qobject_cast<QWidget*>(object);
  TControl* c = w ? ControlOfHandle(w) : nullptr;
  if (!c || c->GetAccessibleRole() == TAccessibleRole::Default) return nullptr;
  return new ControlAccessible(w, QtRole(c->GetAccessibleRole()));
}

void InstallFactory()
{
  // The static's initializer runs once, however often this is called, so the factory is not
  // registered twice.
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

} // namespace

TAccessibleRole TControl::GetAccessibleRole() const { return d->Role; }

void TControl::SetAccessibleRole(TAccessibleRole Value)
{
  // The factory is installed with the first role set; a program that sets none never adds it to
  // Qt's lookups.
  InstallFactory();
  d->Role = Value;
}

// An empty name means that none was set, and the control's text stands in for it.
String TControl::GetAccessibleName() const { return d->AccessibleName.empty() ? FText : d->AccessibleName; }

void TControl::SetAccessibleName(const String& Value)
{
  // An unchanged value returns early, so that screen readers are not told of a change that did not
  // happen.
  if (Value == d->AccessibleName) return;
  d->AccessibleName = Value;
  AccessibleNotify(TAccessibleChange::Name);
}

String TControl::GetAccessibleDescription() const { return d->AccessibleDescription; }

void TControl::SetAccessibleDescription(const String& Value)
{
  if (Value == d->AccessibleDescription) return;
  d->AccessibleDescription = Value;
  AccessibleNotify(TAccessibleChange::Description);
}

void TControl::AccessibleNotify(TAccessibleChange Change)
{
  // Without a widget there is nothing to report on, and without an active accessibility client
  // nobody listens. The stored values are read when asked for, so skipping the event loses
  // nothing.
  QWidget* h = TControlAccess::Handle(this);
  if (!h || !QAccessible::isActive()) return;
  if (Change == TAccessibleChange::Alert) {
    QAccessibleEvent alert(h, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // An alert is followed by a name change, so both events go out for the one call.
    Change = TAccessibleChange::Name;
  }
  QAccessibleEvent e(h, Change == TAccessibleChange::Name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&e);
}
