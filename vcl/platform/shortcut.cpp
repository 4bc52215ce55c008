/*
 * Binds a key to the window of a control through a QShortcut that is a child of the control's Qt
 * widget. The setters store their value and call Apply, which creates the QShortcut once a handle
 * exists and then writes the key and the enabled state to it. An activation is queued to the event
 * loop, and OnExecute runs from there.
 */
#include "shortcut.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

#include "controls_p.h"
#include "typinfo.h"
#include "vkeys.h"
#include "vkeys_p.h"

namespace {

QKeySequence SequenceOf(TShortCut Value)
{
  int key = QtKeyOf(Value & 0xFF);
  if (Value & scShift) key |= Qt::SHIFT;
  if (Value & scCtrl) key |= Qt::CTRL;
  if (Value & scAlt) key |= Qt::ALT;
  return QKeySequence(key);
}

} // namespace

String ShortCutToText(TShortCut Value)
{
  if (Value == scNone) return String();
  String text;
  if (Value & scCtrl) text += "Ctrl+";
  if (Value & scShift) text += "Shift+";
  if (Value & scAlt) text += "Alt+";
  return text + VirtualKeyName(Value & 0xFF);
}

class TWindowShortCutPrivate {
public:
  // A child of the control's handle: it goes with the handle, and QPointer knows.
  QPointer<QShortcut> Shortcut;
};

const TClassInfo& TWindowShortCut::StaticClassInfo()
{
  static const TClassInfo info("TWindowShortCut", &TComponent::StaticClassInfo());
  return info;
}

TWindowShortCut::TWindowShortCut(TComponent* AOwner) : TComponent(AOwner), d(std::make_unique<TWindowShortCutPrivate>())
{}

TWindowShortCut::~TWindowShortCut()
{
  Destroying();
  delete d->Shortcut.data();
}

void TWindowShortCut::SetControl(TControl* Value)
{
  if (Value == FControl.Get()) return;
  FControl = Value;
  // The old QShortcut belongs to the former control's widget. Deleting it empties the QPointer, so
  // Apply builds a new one on the new widget.
  delete d->Shortcut.data();
  Apply();
}

void TWindowShortCut::SetShortCut(TShortCut Value)
{
  // Tested before anything is stored, so a refused key leaves the old shortcut bound. VK_SHIFT
  // (16) has no Qt key here and throws.
  if (Value != scNone && QtKeyOf(Value & 0xFF) == 0)
    throw EPropertyError("Key " + VirtualKeyName(Value & 0xFF) + " cannot be a shortcut");
  FShortCut = Value;
  Apply();
}

void TWindowShortCut::SetEnabled(bool Value)
{
  FEnabled = Value;
  Apply();
}

void TWindowShortCut::Apply()
{
  TControl* c = FControl.Get();
  QWidget* h = c ? TControlAccess::Handle(c) : nullptr;
  // Without a handle the values wait in the fields for a later Apply.
  if (!h) return;
  if (!d->Shortcut) {
    d->Shortcut = new QShortcut(h);
    d->Shortcut->setContext(Qt::WindowShortcut);
    d->Shortcut->setAutoRepeat(false);
    QObject::connect(d->Shortcut, &QShortcut::activated, d->Shortcut, [this] {
      // Queued: a handler that frees this shortcut would otherwise free the Qt
      // shortcut inside its own signal.
      TWeakRef<TWindowShortCut> self(this);
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [self] {
            TWindowShortCut* s = self.Get();
            if (!s || !s->FEnabled) return;
            // Copied first: the handler may free s, and OnExecute with it, while it runs.
            const TNotifyEvent handler = s->OnExecute;
            if (handler) CallHandler([&] { handler(s); });
          },
          Qt::QueuedConnection);
    });
  }
  d->Shortcut->setKey(FShortCut == scNone ? QKeySequence() : SequenceOf(FShortCut));
  d->Shortcut->setEnabled(FEnabled && FShortCut != scNone);
}
