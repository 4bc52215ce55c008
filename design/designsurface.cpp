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

class SurfaceFilter : public QObject {
public:
  explicit SurfaceFilter(TDesignSurface* Surface) : FSurface(Surface) {}
  QPointer<QWidget> FormHandle;
  QPointer<FrameOverlay> Overlay;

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
        FSurface->MouseDown(w, at.x(), at.y());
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

} // namespace

class TDesignSurfacePrivate {
public:
  std::unique_ptr<SurfaceFilter> Filter;
};

const TClassInfo& TDesignSurface::StaticClassInfo()
{
  static const TClassInfo info("TDesignSurface", &TComponent::StaticClassInfo());
  return info;
}

TDesignSurface::TDesignSurface(TComponent* AOwner) : TComponent(AOwner), p(std::make_unique<TDesignSurfacePrivate>())
{
  p->Filter = std::make_unique<SurfaceFilter>(this);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(p->Filter.get());
}

TDesignSurface::~TDesignSurface()
{
  Destroying();
  if (p->Filter->Overlay) delete p->Filter->Overlay.data();
  // Deleting the filter takes it off the application.
  p->Filter.reset();
}

void TDesignSurface::SetForm(TForm* Value)
{
  if (p->Filter->Overlay) delete p->Filter->Overlay.data();
  FForm = Value;
  FSelection.Reset();
  p->Filter->FormHandle = Value ? Value->Handle() : nullptr;
  if (QWidget* h = p->Filter->FormHandle) {
    auto* overlay = new FrameOverlay(h);
    overlay->setGeometry(h->rect());
    overlay->show();
    overlay->raise();
    p->Filter->Overlay = overlay;
  }
  UpdateFrame();
}

void TDesignSurface::ShowForm()
{
  TForm* form = FForm.Get();
  if (!form || !form->Handle()) return;
  QWidget* h = form->Handle();
  h->show();
  h->raise();
  h->activateWindow();
}

void TDesignSurface::SetSelection(TComponent* Value)
{
  FSelection = Value;
  UpdateFrame();
}

void TDesignSurface::MouseDown(QWidget* Widget, int X, int Y)
{
  TForm* form = FForm.Get();
  if (!form) return;
  // The component of the form itself, not a part of it (a strip's lock button).
  TComponent* hit = ControlOf(Widget);
  while (hit && hit != form && hit->GetOwner() != form) hit = hit->GetOwner();
  if (!hit) hit = form;
  const auto handler = OnClick;
  if (handler) CallHandler([&] { handler(hit, X, Y); });
}

void TDesignSurface::KeyDown(Word Key)
{
  const TNotifyEvent handler = OnDelete;
  if (Key == VK_DELETE && handler) CallHandler([&] { handler(this); });
}

void TDesignSurface::UpdateFrame()
{
  FrameOverlay* overlay = p->Filter->Overlay;
  QWidget* formHandle = p->Filter->FormHandle;
  if (!overlay || !formHandle) return;
  overlay->setGeometry(formHandle->rect());
  QRect target;
  TComponent* c = FSelection.Get();
  if (c && c != FForm.Get() && c->InheritsFrom(TControl::StaticClassInfo()))
    if (QWidget* h = static_cast<TControl*>(c)->Handle())
      if (h->isVisibleTo(formHandle)) target = QRect(h->mapTo(formHandle, QPoint(0, 0)), h->size());
  overlay->Target = target;
  overlay->update();
}

void InitializeDesignHost(int& argc, char** argv, bool Headless)
{
  if (Headless && !QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application->Initialize(argc, argv);
}
