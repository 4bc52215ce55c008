// The exit event of a control that lost the focus, checked once the focus has settled.
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "controls_p.h"

namespace {

// Exit checks of controls that a mouse press took the focus from. Qt's buttons and
// check boxes drop a press whose control loses the focus before the button comes
// up, so an exit handler that takes the focus back (as a lock does) would swallow
// every click held for longer than an instant. These checks run once the last mouse
// button is up and its click has been delivered. Keys typed before that are held
// back and go, after the checks, to the control that then has the focus: they never
// reach the control clicked on when the exit takes the focus elsewhere.
class TClickExitChecks : public QObject {
public:
  static TClickExitChecks& Instance()
  {
    static TClickExitChecks* checks = new TClickExitChecks; // never freed: it outlives every control
    return *checks;
  }

  void Add(std::function<void()> Check)
  {
    if (FChecks.empty()) qApp->installEventFilter(this);
    FChecks.push_back(std::move(Check));
  }

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
      // Run once the release has reached its control: that is where the click fires.
      if (static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton && !FScheduled) {
        FScheduled = true;
        QTimer::singleShot(0, this, [this] { Finish(); });
      }
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      FKeys.emplace_back(e->clone());
      // A release this filter never saw (the press ended outside the application)
      // must not keep the keyboard waiting.
      if (!FScheduled && QGuiApplication::mouseButtons() == Qt::NoButton) Finish();
      return true;
    default: return false;
    }
  }

private:
  void Finish()
  {
    FScheduled = false;
    qApp->removeEventFilter(this);
    const std::vector<std::function<void()>> checks = std::move(FChecks);
    std::vector<std::unique_ptr<QEvent>> keys = std::move(FKeys);
    FChecks.clear();
    FKeys.clear();
    for (const auto& check : checks) check();
    for (const auto& key : keys)
      if (QWidget* w = QApplication::focusWidget()) QCoreApplication::sendEvent(w, key.get());
  }

  std::vector<std::function<void()>> FChecks;
  std::vector<std::unique_ptr<QEvent>> FKeys;
  bool FScheduled = false;
};

} // namespace

void QueueExitCheck(QWidget* Widget, TWinControl* Control, Qt::FocusReason Reason)
{
  TWeakRef<TWinControl> target(Control);
  QPointer<QWidget> handle(Widget);
  auto check = [target, handle] {
    TWinControl* c = target.Get();
    if (!c || !handle) return;
    QWidget* now = QApplication::focusWidget();
    if (!now || now == handle.data()) return;
    if (now->window() != handle->window()) return;
    c->DoExit();
  };
  // Only an exit that has a handler can move the focus again while the click goes on.
  if (Reason == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton && Control->OnExit) {
    TClickExitChecks::Instance().Add(std::move(check));
    return;
  }
  QTimer::singleShot(0, Widget, std::move(check));
}
