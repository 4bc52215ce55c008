// The handles of controls: which control each Qt widget shows, and handles whose
// controls went while an event of a handle was being delivered.
#include <QApplication>
#include <QHash>
#include <QPointer>

#include <vector>

#include "controls_p.h"

namespace {
QHash<const QWidget*, TControl*>& HandleMap()
{
  static QHash<const QWidget*, TControl*> map;
  return map;
}
} // namespace

TControl* ControlOfHandle(const QWidget* Widget) { return HandleMap().value(Widget, nullptr); }

TControl* ControlOf(const QWidget* Widget)
{
  for (const QWidget* w = Widget; w; w = w->parentWidget())
    if (TControl* c = ControlOfHandle(w)) return c;
  return nullptr;
}

void RegisterHandle(QWidget* Widget, TControl* Control) { HandleMap().insert(Widget, Control); }
void UnregisterHandle(QWidget* Widget) { HandleMap().remove(Widget); }

namespace {

struct TReleasedHandles {
  int EventDepth = 0;
  bool DeletePosted = false;
  std::vector<QPointer<QWidget>> Waiting;
};

TReleasedHandles& Released()
{
  static TReleasedHandles released;
  return released;
}

void DeleteReleasedHandles()
{
  TReleasedHandles& r = Released();
  r.DeletePosted = false;
  // Run from a wait inside another handle event: the end of that one posts again.
  if (r.EventDepth > 0) return;
  const std::vector<QPointer<QWidget>> waiting = std::move(r.Waiting);
  r.Waiting.clear();
  for (const QPointer<QWidget>& w : waiting) delete w.data();
}

} // namespace

THandleEventScope::THandleEventScope() { ++Released().EventDepth; }

THandleEventScope::~THandleEventScope()
{
  TReleasedHandles& r = Released();
  if (--r.EventDepth > 0 || r.Waiting.empty() || r.DeletePosted) return;
  r.DeletePosted = true;
  // From the event loop, once whatever delivered the event has finished with it.
  QMetaObject::invokeMethod(QCoreApplication::instance(), DeleteReleasedHandles, Qt::QueuedConnection);
}

void ReleaseHandle(QWidget* Widget)
{
  UnregisterHandle(Widget);
  TReleasedHandles& r = Released();
  if (r.EventDepth == 0) {
    delete Widget;
    return;
  }
  if (auto* link = dynamic_cast<THandleLink*>(Widget)) link->Detach();
  Widget->blockSignals(true);
  for (QObject* o : Widget->findChildren<QObject*>()) o->blockSignals(true);
  // As deleting it would: the focus goes nowhere, not on to the next control.
  if (QWidget* f = QApplication::focusWidget(); f && (f == Widget || Widget->isAncestorOf(f))) f->clearFocus();
  Widget->hide();
  static const bool atExit = (qAddPostRoutine([] {
                                Released().EventDepth = 0;
                                DeleteReleasedHandles();
                              }),
                              true);
  (void)atExit;
  r.Waiting.emplace_back(Widget);
}
