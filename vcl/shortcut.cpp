/*
 * Runs OnExecute for a key pressed while the focus is in the window of a control. QtKeyOf turns
 * the virtual-key code into Qt's, SequenceOf adds the modifiers, and Apply hands the result to a
 * QShortcut parented to the control's widget. A setter that changes something ends in Apply, so
 * the fields hold the settings and the QShortcut is a copy that can be rebuilt from them at any
 * time.
 */
#include "shortcut.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

#include "controls_p.h"
#include "typinfo.h"
#include "vkeys.h"

namespace {

// Qt's key for a virtual-key code that can make a shortcut, or 0.
int QtKeyOf(Word Key)
{
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return Key; // the same codes
  // Both ranges run without gaps, so the offset carries over: VK_F1 + 4 (116) becomes Qt::Key_F5.
  if (Key >= VK_F1 && Key <= VK_F1 + 23) return Qt::Key_F1 + (Key - VK_F1);
  switch (Key) {
  case VK_ESCAPE: return Qt::Key_Escape;
  case VK_RETURN: return Qt::Key_Return;
  case VK_TAB: return Qt::Key_Tab;
  case VK_BACK: return Qt::Key_Backspace;
  case VK_SPACE: return Qt::Key_Space;
  case VK_PRIOR: return Qt::Key_PageUp;
  case VK_NEXT: return Qt::Key_PageDown;
  case VK_END: return Qt::Key_End;
  case VK_HOME: return Qt::Key_Home;
  case VK_LEFT: return Qt::Key_Left;
  case VK_UP: return Qt::Key_Up;
  case VK_RIGHT: return Qt::Key_Right;
  case VK_DOWN: return Qt::Key_Down;
  case VK_INSERT: return Qt::Key_Insert;
  case VK_DELETE: return Qt::Key_Delete;
  case VK_PAUSE: return Qt::Key_Pause;
  default: return 0;
  }
}

// The value 0x6048 splits into 'H' (0x48), Ctrl and Shift, and gives Qt::CTRL | Qt::SHIFT |
// Qt::Key_H.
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
  // The lambda connected in Apply holds a bare this, so the QShortcut must not outlive this
  // object. The pointer is null if the handle already took the QShortcut with it, and deleting
  // null does nothing.
  delete d->Shortcut.data();
}

void TWindowShortCut::SetControl(TControl* Value)
{
  if (Value == FControl.Get()) return;
  FControl = Value;
  delete d->Shortcut.data();
  Apply();
}

void TWindowShortCut::SetShortCut(TShortCut Value)
{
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
            // Tested again because the shortcut may have been freed or disabled between the key
            // and this queued call.
            if (!s || !s->FEnabled) return;
            const TNotifyEvent handler = s->OnExecute;
            if (handler) CallHandler([&] { handler(s); });
          },
          Qt::QueuedConnection);
    });
  }
  d->Shortcut->setKey(FShortCut == scNone ? QKeySequence() : SequenceOf(FShortCut));
  // With scNone or while disabled the QShortcut is kept but inactive, ready for the next Apply.
  d->Shortcut->setEnabled(FEnabled && FShortCut != scNone);
}
