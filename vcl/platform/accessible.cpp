// Controls as screen readers see them, through Qt's accessibility.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

#include "controls.h"
#include "controls_p.h"

namespace {

class ControlAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  ControlAccessible(QWidget* Widget, QAccessible::Role Role) : QAccessibleWidget(Widget, Role) {}

  QString text(QAccessible::Text t) const override
  {
    TControl* c = ControlOfHandle(widget());
    if (!c) return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name: return QString::fromStdString(c->GetAccessibleName());
    case QAccessible::Description: {
      // Without a description of its own a control is described by its tooltip.
      const String own = c->GetAccessibleDescription();
      return own.empty() ? QAccessibleWidget::text(t) : QString::fromStdString(own);
    }
    default: return QAccessibleWidget::text(t);
    }
  }

  // ---- Parent and children -------------------------------------------------------
  // Its own widgets, less those that read as beside it; the controls of its children
  // that read as beside their parent; and a popup window of the control. Readers take
  // the focus in a window only for an object they reach from the application, and Qt
  // leaves popups out of its windows: the list a control opens over itself is reached
  // through the control, as a combo box's list is.

  QAccessibleInterface* parent() const override
  {
    QWidget* p = widget()->parentWidget();
    if (BesideParent(widget()) && p && p->parentWidget()) return QAccessible::queryAccessibleInterface(p->parentWidget());
    return QAccessibleWidget::parent();
  }
  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int Index) const override
  {
    const QList<QAccessibleInterface*> children = Children();
    return Index >= 0 && Index < children.size() ? children[Index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* Child) const override
  {
    return Child ? static_cast<int>(Children().indexOf(const_cast<QAccessibleInterface*>(Child))) : -1;
  }

  void* interface_cast(QAccessible::InterfaceType t) override
  {
    // Static text reads as its name. The handle behind it may still be a text box
    // that reports caret moves (the strip's key edit does), and the bridge wants a
    // text to go with them.
    if (t == QAccessible::TextInterface && role() == QAccessible::StaticText)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // ---- Actions: a push button can be pressed by assistive technology -------------

  QStringList actionNames() const override
  {
    QStringList names = QAccessibleWidget::actionNames();
    if (role() == QAccessible::Button) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& Action) override
  {
    if (Action != pressAction() || role() != QAccessible::Button) {
      QAccessibleWidget::doAction(Action);
      return;
    }
    // The reader's call returns first: a click handler can wait for a long time (a
    // lock does), and the reader would be kept waiting for its answer meanwhile.
    TWeakRef<TControl> target(ControlOfHandle(widget()));
    QTimer::singleShot(0, widget(), [target] {
      TControl* c = target.Get();
      if (c && c->GetVisible() && c->GetEnabled()) c->Click();
    });
  }

  // ---- Text: the name, read-only, no caret -----------------------------------------

  void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
  int selectionCount() const override { return 0; }
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start, int* End) const override
  {
    return QAccessibleTextInterface::textBeforeOffset(Offset, Type, Start, End);
  }
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start, int* End) const override
  {
    return QAccessibleTextInterface::textAfterOffset(Offset, Type, Start, End);
  }
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start, int* End) const override
  {
    return QAccessibleTextInterface::textAtOffset(Offset, Type, Start, End);
  }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int Start, int End) const override { return Name().mid(Start, End - Start); }
  int characterCount() const override { return static_cast<int>(Name().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int Offset, int* Start, int* End) const override
  {
    *Start = *End = Offset;
    return {};
  }

private:
  QString Name() const { return text(QAccessible::Name); }
  static bool BesideParent(const QWidget* Widget)
  {
    const TControl* c = Widget ? ControlOfHandle(Widget) : nullptr;
    return c && c->GetAccessibleBesideParent();
  }
  QList<QAccessibleInterface*> Children() const
  {
    QList<QAccessibleInterface*> children;
    for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
      QAccessibleInterface* c = QAccessibleWidget::child(i);
      if (c && !BesideParent(qobject_cast<QWidget*>(c->object()))) children << c;
    }
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) continue;
      if (w->windowType() == Qt::Popup) {
        if (w->isVisible()) children << QAccessible::queryAccessibleInterface(w);
        continue;
      }
      if (w->isWindow() || !ControlOfHandle(w)) continue;
      for (QObject* g : w->children())
        if (auto* beside = qobject_cast<QWidget*>(g); beside && !beside->isWindow() && BesideParent(beside))
          children << QAccessible::queryAccessibleInterface(beside);
    }
    children.removeAll(nullptr);
    return children;
  }
};

// The text of an announcement: a label inside the notification, where readers look
// for what to show in braille and to keep in their notification history. The
// notification itself has no name: they leave out a label that repeats it.
class AnnouncementText : public QWidget {
public:
  explicit AnnouncementText(QWidget* Parent) : QWidget(Parent)
  {
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  QString Message;
};

// The hidden child that says a control's announcements: readers speak an object of
// role notification when it is shown, wherever the focus is.
class AnnouncerHandle : public QWidget {
public:
  explicit AnnouncerHandle(QWidget* Parent) : QWidget(Parent), Text(new AnnouncementText(this))
  {
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  AnnouncementText* const Text;
};

class AnnouncerAccessible : public QAccessibleWidget {
public:
  explicit AnnouncerAccessible(AnnouncerHandle* Widget) : QAccessibleWidget(Widget, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override
  {
    if (t == QAccessible::Name) return {};
    return QAccessibleWidget::text(t);
  }
};

class AnnouncementTextAccessible : public QAccessibleWidget {
public:
  explicit AnnouncementTextAccessible(AnnouncementText* Widget) : QAccessibleWidget(Widget, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override
  {
    if (t == QAccessible::Name) return static_cast<AnnouncementText*>(widget())->Message;
    return QAccessibleWidget::text(t);
  }
};

QAccessible::Role QtRole(TAccessibleRole r)
{
  switch (r) {
  case TAccessibleRole::StatusBar: return QAccessible::StatusBar;
  case TAccessibleRole::StaticText: return QAccessible::StaticText;
  case TAccessibleRole::PushButton: return QAccessible::Button;
  case TAccessibleRole::Window: return QAccessible::Window;
  default: return QAccessible::Client;
  }
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
  if (auto* announcer = dynamic_cast<AnnouncerHandle*>(object)) return new AnnouncerAccessible(announcer);
  if (auto* text = dynamic_cast<AnnouncementText*>(object)) return new AnnouncementTextAccessible(text);
  auto* w = qobject_cast<QWidget*>(object);
  TControl* c = w ? ControlOfHandle(w) : nullptr;
  if (!c || c->GetAccessibleRole() == TAccessibleRole::Default) return nullptr;
  return new ControlAccessible(w, QtRole(c->GetAccessibleRole()));
}

void InstallFactory()
{
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

} // namespace

TAccessibleRole TControl::GetAccessibleRole() const { return d->Role; }

void TControl::SetAccessibleRole(TAccessibleRole Value)
{
  InstallFactory();
  d->Role = Value;
}

String TControl::GetAccessibleName() const { return d->AccessibleName.empty() ? FText : d->AccessibleName; }

void TControl::SetAccessibleName(const String& Value)
{
  if (Value == d->AccessibleName) return;
  d->AccessibleName = Value;
  // A control without a role of its own is read through Qt's interface of its handle,
  // which takes the name from there (an empty one: its text, as before).
  if (QWidget* h = TControlAccess::Handle(this)) h->setAccessibleName(QString::fromStdString(Value));
  AccessibleNotify(TAccessibleChange::Name);
}

String TControl::GetAccessibleDescription() const { return d->AccessibleDescription; }

void TControl::SetAccessibleDescription(const String& Value)
{
  if (Value == d->AccessibleDescription) return;
  d->AccessibleDescription = Value;
  AccessibleNotify(TAccessibleChange::Description);
}

bool TControl::GetAccessibleBesideParent() const { return d->AccessibleBesideParent; }

void TControl::SetAccessibleBesideParent(bool Value) { d->AccessibleBesideParent = Value; }

void TControl::AccessibleNotify(TAccessibleChange Change)
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h || !QAccessible::isActive()) return;
  if (Change == TAccessibleChange::Alert) {
    QAccessibleEvent alert(h, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    Change = TAccessibleChange::Name;
  }
  QAccessibleEvent e(h, Change == TAccessibleChange::Name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&e);
}

void TControl::AccessibleAnnounce(const String& Message)
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h || !QAccessible::isActive()) return;
  InstallFactory();
  if (!d->Announcer) d->Announcer = new AnnouncerHandle(h);
  auto* announcer = static_cast<AnnouncerHandle*>(d->Announcer.data());
  announcer->Text->Message = QString::fromStdString(Message);
  // It stays hidden (nothing is drawn); being shown is what readers listen for.
  QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
