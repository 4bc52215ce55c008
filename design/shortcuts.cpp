#include "shortcuts.h"
#include "shortcuts_p.h"

#include <QPointer>
#include <QShortcut>

#include <vector>

#include "controls_p.h"
#include "forms.h"
#include "vkeys.h"
#include "vkeys_p.h"

namespace {

Qt::KeyboardModifiers ModifiersOf(TShiftState Shift)
{
  Qt::KeyboardModifiers m;
  if (Shift & ssShift) m |= Qt::ShiftModifier;
  if (Shift & ssCtrl) m |= Qt::ControlModifier;
  if (Shift & ssAlt) m |= Qt::AltModifier;
  return m;
}

constexpr TShiftState kModifierMask = ssShift | ssCtrl | ssAlt;

// A shortcut of the window. A type of this file only, so that the list of them is no
// template instance the library exports.
struct TEntry {
  Word Key;
  TShiftState Shift;
  std::function<void()> Handler;
  QPointer<QShortcut> Shortcut;
};

} // namespace

class TShortcutsPrivate {
public:
  QPointer<QWidget> Window;
  std::vector<TEntry> Entries;
};

const TClassInfo& TShortcuts::StaticClassInfo()
{
  static const TClassInfo info("TShortcuts", &TComponent::StaticClassInfo());
  return info;
}

TShortcuts::TShortcuts(TForm* Window) : TComponent(Window), p(std::make_unique<TShortcutsPrivate>())
{
  p->Window = Window ? TControlAccess::Handle(Window) : nullptr;
}

TShortcuts::~TShortcuts()
{
  Destroying();
  // The window's handle may be gone already, and its shortcuts with it: a form frees
  // its handle before the components it owns.
  for (TEntry& e : p->Entries) delete e.Shortcut.data();
}

void TShortcuts::Add(Word Key, TShiftState Shift, std::function<void()> Handler)
{
  Shift &= kModifierMask;
  for (TEntry& e : p->Entries)
    if (e.Key == Key && e.Shift == Shift) {
      e.Handler = std::move(Handler);
      return;
    }
  QShortcut* shortcut = nullptr;
  if (const int key = QtKeyOf(Key); key && p->Window) {
    shortcut = new QShortcut(QKeySequence(QKeyCombination(ModifiersOf(Shift), Qt::Key(key))), p->Window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, Key, Shift] { Dispatch(Key, Shift); });
  }
  p->Entries.push_back(TEntry{Key, Shift, std::move(Handler), shortcut});
}

bool TShortcuts::Dispatch(Word Key, TShiftState Shift)
{
  Shift &= kModifierMask;
  for (const TEntry& e : p->Entries)
    if (e.Key == Key && e.Shift == Shift) {
      // The handler may change the list (or free the window): run a copy.
      const std::function<void()> handler = e.Handler;
      if (handler) CallHandler(handler);
      return true;
    }
  return false;
}

bool DispatchQtKey(TShortcuts& Shortcuts, int Key, Qt::KeyboardModifiers Modifiers)
{
  TShiftState shift = 0;
  if (Modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (Modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (Modifiers & Qt::AltModifier) shift |= ssAlt;
  if (Key == Qt::Key_Enter) Key = Qt::Key_Return;
  if (Key == Qt::Key_Backtab) Key = Qt::Key_Tab;
  for (Word vk = 1; vk < 256; ++vk)
    if (QtKeyOf(vk) == Key) return Shortcuts.Dispatch(vk, shift);
  return false;
}
