#include "designsurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "application.h"
#include "controls_p.h"
#include "vkeys.h"

namespace {

constexpr int kGrab = 5; // side of a grab handle

// Draws the selection frame above every control of the form; takes no input.
class FrameOverlay : public QWidget {
public:
  explicit FrameOverlay(QWidget* Form) : QWidget(Form)
  {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  QRect Target;

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (Target.isNull()) return;
    QPainter paint(this);
    paint.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
    paint.drawRect(Target.adjusted(0, 0, -1, -1));
    const int l = Target.left(), t = Target.top(), r = Target.right() - kGrab + 1, b = Target.bottom() - kGrab + 1;
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    for (const QPoint& at : {QPoint(l, t), QPoint(cx, t), QPoint(r, t), QPoint(l, cy), QPoint(r, cy), QPoint(l, b),
                             QPoint(cx, b), QPoint(r, b)})
      paint.fillRect(QRect(at, QSize(kGrab, kGrab)), Qt::black);
  }
};

} // namespace

// Watches the form's window for the surface: it takes the input of the form's controls
// and draws the selection frame.
class TDesignSurfacePrivate : public QObject {
public:
  explicit TDesignSurfacePrivate(TDesignSurface* Surface) : FSurface(Surface) {}
  QPointer<QWidget> FormHandle;
  QPointer<FrameOverlay> Overlay;

  // A left click on Widget of the form, at (X, Y) of the form's client area.
  void MouseDown(QWidget* Widget, int X, int Y);

protected:
  bool eventFilter(QObject* Object, QEvent* Event) override
  {
    if (!FormHandle || !Object->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(Object);
    if (w->window() != FormHandle) return false;
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(Event);
      if (m->button() == Qt::LeftButton) {
        const QPoint at = w->mapTo(FormHandle.data(), m->position().toPoint());
        MouseDown(w, at.x(), at.y());
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride: return true;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(Event);
      if (k->key() == Qt::Key_Delete) FSurface->KeyDown(VK_DELETE);
      return true;
    }
    case QEvent::ChildAdded:
      // Controls made later stack above the frame: put it back on top.
      if (w == FormHandle && Overlay) Overlay->raise();
      return false;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
      if (w != Overlay) FSurface->UpdateFrame();
      return false;
    default: return false;
    }
  }

private:
  TDesignSurface* FSurface;
};

const TClassInfo& TDesignSurface::StaticClassInfo()
{
  static const TClassInfo info("TDesignSurface", &TComponent::StaticClassInfo());
  return info;
}

TDesignSurface::TDesignSurface(TComponent* AOwner)
    : TComponent(AOwner), p(std::make_unique<TDesignSurfacePrivate>(this))
{
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(p.get());
}

TDesignSurface::~TDesignSurface()
{
  Destroying();
  if (p->Overlay) delete p->Overlay.data();
  // Deleting the filter takes it off the application.
  p.reset();
}

void TDesignSurface::SetForm(TForm* Value)
{
  if (p->Overlay) delete p->Overlay.data();
  FForm = Value;
  FSelection.Reset();
  p->FormHandle = Value ? TControlAccess::Handle(Value) : nullptr;
  if (QWidget* h = p->FormHandle) {
    auto* overlay = new FrameOverlay(h);
    overlay->setGeometry(h->rect());
    overlay->show();
    overlay->raise();
    p->Overlay = overlay;
  }
  UpdateFrame();
}

void TDesignSurface::ShowForm()
{
  TForm* form = FForm.Get();
  if (!form || !TControlAccess::Handle(form)) return;
  QWidget* h = TControlAccess::Handle(form);
  h->show();
  h->raise();
  h->activateWindow();
}

void TDesignSurface::SetSelection(TComponent* Value)
{
  FSelection = Value;
  UpdateFrame();
}

void TDesignSurfacePrivate::MouseDown(QWidget* Widget, int X, int Y)
{
  TForm* form = FSurface->FForm.Get();
  if (!form) return;
  // The component of the form itself that shows Widget, not a part of one (a strip's
  // lock button): the nearest of Widget and its parents that is the handle of one.
  TComponent* hit = form;
  for (const QWidget* w = Widget; w && w != FormHandle && hit == form; w = w->parentWidget())
    for (int i = 0; i < form->ComponentCount(); ++i) {
      TComponent* c = form->Components(i);
      if (c->InheritsFrom(TControl::StaticClassInfo()) && TControlAccess::Handle(static_cast<TControl*>(c)) == w) {
        hit = c;
        break;
      }
    }
  const auto handler = FSurface->OnClick;
  if (handler) CallHandler([&] { handler(hit, X, Y); });
}

void TDesignSurface::KeyDown(Word Key)
{
  const TNotifyEvent handler = OnDelete;
  if (Key == VK_DELETE && handler) CallHandler([&] { handler(this); });
}

void TDesignSurface::UpdateFrame()
{
  FrameOverlay* overlay = p->Overlay;
  QWidget* formHandle = p->FormHandle;
  if (!overlay || !formHandle) return;
  overlay->setGeometry(formHandle->rect());
  QRect target;
  TComponent* c = FSelection.Get();
  if (c && c != FForm.Get() && c->InheritsFrom(TControl::StaticClassInfo()))
    if (QWidget* h = TControlAccess::Handle(static_cast<TControl*>(c)))
      if (h->isVisibleTo(formHandle)) target = QRect(h->mapTo(formHandle, QPoint(0, 0)), h->size());
  overlay->Target = target;
  overlay->update();
}

void InitializeDesignHost(int& argc, char** argv, bool Headless)
{
  if (Headless && !QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application->Initialize(argc, argv);
}
