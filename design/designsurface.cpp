#include "designsurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "application.h"
#include "controls_p.h"
#include "shortcuts.h"
#include "shortcuts_p.h"

namespace {

constexpr int kGrab = 5;          // side of a grab handle
constexpr int kMoveThreshold = 3; // pixels the mouse goes before a press becomes a move
constexpr int kNoHandle = -1;
constexpr int kMarkerSize = 28; // side of the box of a component that does not show

// The grab handles, in the order drawn: corners and edge middles, clockwise from the
// top-left corner by rows.
enum THandle { hTopLeft, hTop, hTopRight, hLeft, hRight, hBottomLeft, hBottom, hBottomRight, kHandleCount };

bool MovesLeft(int H) { return H == hTopLeft || H == hLeft || H == hBottomLeft; }
bool MovesRight(int H) { return H == hTopRight || H == hRight || H == hBottomRight; }
bool MovesTop(int H) { return H == hTopLeft || H == hTop || H == hTopRight; }
bool MovesBottom(int H) { return H == hBottomLeft || H == hBottom || H == hBottomRight; }

// The handles that size a control of that alignment: an aligned control keeps the
// edges it is docked with, so only its free edge sizes it.
bool HandleWorks(TAlign Align, int H)
{
  switch (Align) {
  case alNone: return true;
  case alTop: return H == hBottom;
  case alBottom: return H == hTop;
  case alLeft: return H == hRight;
  case alRight: return H == hLeft;
  case alClient: return false;
  }
  return false;
}

QRect HandleRect(const QRect& Target, int H)
{
  const int l = Target.left(), t = Target.top(), r = Target.right() - kGrab + 1, b = Target.bottom() - kGrab + 1;
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  static constexpr int xs[] = {0, 1, 2, 0, 2, 0, 1, 2};
  static constexpr int ys[] = {0, 0, 0, 1, 1, 2, 2, 2};
  const int x = xs[H] == 0 ? l : (xs[H] == 1 ? cx : r);
  const int y = ys[H] == 0 ? t : (ys[H] == 1 ? cy : b);
  return QRect(QPoint(x, y), QSize(kGrab, kGrab));
}

Qt::CursorShape CursorOf(int H)
{
  switch (H) {
  case hTopLeft:
  case hBottomRight: return Qt::SizeFDiagCursor;
  case hTopRight:
  case hBottomLeft: return Qt::SizeBDiagCursor;
  case hTop:
  case hBottom: return Qt::SizeVerCursor;
  case hLeft:
  case hRight: return Qt::SizeHorCursor;
  default: return Qt::ArrowCursor;
  }
}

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
  TAlign Align = alNone;

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (Target.isNull()) return;
    QPainter paint(this);
    paint.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
    paint.drawRect(Target.adjusted(0, 0, -1, -1));
    // The handles that size are filled; those an aligned control's docking holds are
    // drawn hollow.
    for (int h = 0; h < kHandleCount; ++h) {
      const QRect r = HandleRect(Target, h);
      if (HandleWorks(Align, h)) {
        paint.fillRect(r, Qt::black);
      } else {
        paint.fillRect(r, Qt::white);
        paint.setPen(QPen(QColor(128, 128, 128), 1));
        paint.drawRect(r.adjusted(0, 0, -1, -1));
      }
    }
  }
};

// An object the host keeps without a component: a hatched, labelled box.
class PlaceholderBox : public QWidget {
public:
  PlaceholderBox(QWidget* Parent, const QString& Caption) : QWidget(Parent), FCaption(Caption)
  {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(Caption + QStringLiteral(" (its class is not loaded: kept as it was read)"));
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter paint(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    paint.fillRect(r, QColor(0xF4, 0xF4, 0xF4));
    paint.fillRect(r, QBrush(QColor(0xC8, 0xC8, 0xC8), Qt::BDiagPattern));
    paint.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
    paint.drawRect(r);
    paint.setPen(Qt::black);
    paint.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, FCaption);
  }

private:
  QString FCaption;
};

TControl* AsControl(TComponent* C)
{
  return C && C->InheritsFrom(TControl::StaticClassInfo()) ? static_cast<TControl*>(C) : nullptr;
}

// A component that does not show by itself (a timer, a dialog): a small box at its
// place on the design form, showing its class's first letter after the T.
class ComponentMarker : public QWidget {
public:
  ComponentMarker(QWidget* Form, TComponent* Component) : QWidget(Form), FComponent(Component)
  {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(kMarkerSize, kMarkerSize);
    Update();
  }
  TComponent* Component() const { return FComponent.Get(); }
  // Follows the component's name and place.
  void Update()
  {
    TComponent* c = FComponent.Get();
    if (!c) return;
    setToolTip(QString::fromStdString(c->GetName() + ": " + c->ClassName()));
    move(c->GetDesignLeft(), c->GetDesignTop());
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter paint(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    paint.fillRect(r, QColor(0xE8, 0xE8, 0xE8));
    paint.setPen(Qt::white);
    paint.drawLine(r.topLeft(), r.topRight());
    paint.drawLine(r.topLeft(), r.bottomLeft());
    paint.setPen(QColor(0x80, 0x80, 0x80));
    paint.drawLine(r.bottomLeft(), r.bottomRight());
    paint.drawLine(r.topRight(), r.bottomRight());
    const TComponent* c = FComponent.Get();
    const String name = c ? c->ClassName() : String();
    const QChar letter = name.size() > 1 && name[0] == 'T' ? QChar(name[1]) : QChar('?');
    paint.setPen(Qt::black);
    paint.drawText(r, Qt::AlignCenter, QString(letter));
  }

private:
  TWeakRef<TComponent> FComponent;
};

} // namespace

// Watches the form's window for the surface: it takes the input of the form's
// controls, moves and sizes them, and draws the selection frame.
class TDesignSurfacePrivate : public QObject {
public:
  explicit TDesignSurfacePrivate(TDesignSurface* Surface) : FSurface(Surface) {}
  QPointer<QWidget> FormHandle;
  QPointer<FrameOverlay> Overlay;
  std::vector<QPointer<PlaceholderBox>> Placeholders;
  std::vector<QPointer<ComponentMarker>> Markers;

  // A drag of the mouse that started on a component or a grab handle.
  struct TDrag {
    TWeakRef<TComponent> Component;
    int Handle = kNoHandle; // kNoHandle: a move
    QPoint Start;           // global place of the press
    QRect Bounds;           // the component's bounds at the press
    bool Moving = false;    // the mouse went far enough for a move
    bool Active = false;
  } Drag;

  void MouseDown(QWidget* Widget, const QPoint& At, const QPoint& Global);
  void MouseMove(const QPoint& Global);
  void MouseUp();
  // The grab handle of the selection under At (in the form's client area), or kNoHandle.
  int HandleAt(const QPoint& At) const;
  void KeyDown(QKeyEvent* Key);
  QRect TargetRect() const;
  void ClearPlaceholders();
  // Markers for the components of the form that do not show by themselves, each
  // where its component is.
  void UpdateMarkers();
  ComponentMarker* MarkerOf(const TComponent* C) const;
  // Where a component is on the form: a control's bounds, a marker's box.
  QRect BoundsOf(TComponent* C) const;
  void Place(TComponent* C, const QRect& Bounds);

protected:
  bool eventFilter(QObject* Object, QEvent* Event) override;

private:
  TDesignSurface* FSurface;
};

bool TDesignSurfacePrivate::eventFilter(QObject* Object, QEvent* Event)
{
  if (!FormHandle || !Object->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(Object);
  if (w->window() != FormHandle) return false;
  switch (Event->type()) {
  case QEvent::MouseButtonPress: {
    auto* m = static_cast<QMouseEvent*>(Event);
    if (m->button() == Qt::LeftButton)
      MouseDown(w, w->mapTo(FormHandle.data(), m->position().toPoint()), m->globalPosition().toPoint());
    return true;
  }
  case QEvent::MouseMove: {
    auto* m = static_cast<QMouseEvent*>(Event);
    if (Drag.Active && (m->buttons() & Qt::LeftButton)) {
      MouseMove(m->globalPosition().toPoint());
    } else {
      // Tracking the mouse (see Enter): the cursor tells where a drag sizes.
      const int h = HandleAt(w->mapTo(FormHandle.data(), m->position().toPoint()));
      w->setCursor(CursorOf(h));
    }
    return true;
  }
  case QEvent::MouseButtonRelease: {
    auto* m = static_cast<QMouseEvent*>(Event);
    if (m->button() == Qt::LeftButton) MouseUp();
    return true;
  }
  case QEvent::Enter: w->setMouseTracking(true); return false;
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::KeyRelease:
  case QEvent::Shortcut: return true;
  case QEvent::ShortcutOverride:
    // Every key comes to KeyPress below, shortcuts of the design form included.
    Event->accept();
    return true;
  case QEvent::KeyPress: KeyDown(static_cast<QKeyEvent*>(Event)); return true;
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
  p->ClearPlaceholders();
  for (auto& m : p->Markers) delete m.data();
  if (p->Overlay) delete p->Overlay.data();
  // Deleting the filter takes it off the application.
  p.reset();
}

void TDesignSurface::SetForm(TForm* Value)
{
  p->ClearPlaceholders();
  for (auto& m : p->Markers) delete m.data();
  p->Markers.clear();
  if (p->Overlay) delete p->Overlay.data();
  FForm = Value;
  FSelection.Reset();
  p->Drag = {};
  p->FormHandle = Value ? TControlAccess::Handle(Value) : nullptr;
  if (QWidget* h = p->FormHandle) {
    auto* overlay = new FrameOverlay(h);
    overlay->setGeometry(h->rect());
    overlay->show();
    overlay->raise();
    p->Overlay = overlay;
  }
  Refresh();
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

void TDesignSurface::SetShortcuts(TShortcuts* Value) { FShortcuts = Value; }

void TDesignSurfacePrivate::ClearPlaceholders()
{
  for (auto& box : Placeholders)
    if (box) delete box.data();
  Placeholders.clear();
}

void TDesignSurface::SetPlaceholders(const std::vector<TDesignPlaceholder>& Value)
{
  p->ClearPlaceholders();
  TForm* form = FForm.Get();
  if (!form || !p->FormHandle) return;
  for (const TDesignPlaceholder& ph : Value) {
    QWidget* parent = p->FormHandle;
    if (TControl* c = AsControl(ph.Parent); c && c != form)
      if (QWidget* h = TControlAccess::Handle(c)) parent = h;
    auto* box = new PlaceholderBox(parent, QString::fromStdString(ph.Caption));
    box->setGeometry(ph.Left, ph.Top, std::max(ph.Width, 24), std::max(ph.Height, 24));
    box->show();
    p->Placeholders.emplace_back(box);
  }
  if (p->Overlay) p->Overlay->raise();
}

int TDesignSurface::PlaceholderCount() const
{
  return static_cast<int>(std::count_if(p->Placeholders.begin(), p->Placeholders.end(),
                                        [](const QPointer<PlaceholderBox>& b) { return !b.isNull(); }));
}

void TDesignSurface::Refresh()
{
  p->UpdateMarkers();
  UpdateFrame();
}

void TDesignSurfacePrivate::UpdateMarkers()
{
  TForm* form = FSurface->FForm.Get();
  // Markers of components that went go; the others follow their components.
  std::vector<QPointer<ComponentMarker>> kept;
  for (auto& m : Markers) {
    if (!m) continue;
    if (!form || !m->Component()) {
      delete m.data();
      continue;
    }
    m->Update();
    kept.push_back(m);
  }
  Markers = std::move(kept);
  if (!form || !FormHandle) return;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    if (AsControl(c) || MarkerOf(c)) continue;
    auto* marker = new ComponentMarker(FormHandle, c);
    marker->show();
    Markers.emplace_back(marker);
  }
  if (Overlay) Overlay->raise();
}

ComponentMarker* TDesignSurfacePrivate::MarkerOf(const TComponent* C) const
{
  for (const auto& m : Markers)
    if (m && C && m->Component() == C) return m.data();
  return nullptr;
}

QRect TDesignSurfacePrivate::BoundsOf(TComponent* C) const
{
  if (TControl* c = AsControl(C)) return QRect(c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight());
  return QRect(C->GetDesignLeft(), C->GetDesignTop(), kMarkerSize, kMarkerSize);
}

void TDesignSurfacePrivate::Place(TComponent* C, const QRect& Bounds)
{
  if (TControl* c = AsControl(C)) {
    c->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    return;
  }
  C->SetDesignLeft(Bounds.x());
  C->SetDesignTop(Bounds.y());
  if (ComponentMarker* m = MarkerOf(C)) m->Update();
}

QRect TDesignSurfacePrivate::TargetRect() const
{
  QWidget* formHandle = FormHandle;
  TComponent* selection = FSurface->FSelection.Get();
  if (!formHandle || !selection || selection == FSurface->FForm.Get()) return QRect();
  if (ComponentMarker* m = MarkerOf(selection)) return m->geometry();
  TControl* c = AsControl(selection);
  QWidget* h = c ? TControlAccess::Handle(c) : nullptr;
  if (!h || !h->isVisibleTo(formHandle)) return QRect();
  return QRect(h->mapTo(formHandle, QPoint(0, 0)), h->size());
}

int TDesignSurfacePrivate::HandleAt(const QPoint& At) const
{
  const QRect target = TargetRect();
  TControl* c = AsControl(FSurface->FSelection.Get());
  if (target.isNull() || !c) return kNoHandle;
  for (int h = 0; h < kHandleCount; ++h)
    if (HandleWorks(c->GetAlign(), h) && HandleRect(target, h).adjusted(-1, -1, 1, 1).contains(At)) return h;
  return kNoHandle;
}

void TDesignSurfacePrivate::MouseDown(QWidget* Widget, const QPoint& At, const QPoint& Global)
{
  TForm* form = FSurface->FForm.Get();
  if (!form) return;
  Drag = {};
  if (const int h = HandleAt(At); h != kNoHandle) {
    TComponent* c = FSurface->FSelection.Get();
    Drag.Component = c;
    Drag.Handle = h;
    Drag.Start = Global;
    Drag.Bounds = BoundsOf(c);
    Drag.Active = true;
    return;
  }
  // The component of the form itself that shows Widget, not a part of one (a strip's
  // lock button): the nearest of Widget and its parents that is the handle of one, or
  // the marker of one.
  TComponent* hit = form;
  for (const QWidget* w = Widget; w && w != FormHandle && hit == form; w = w->parentWidget()) {
    for (const auto& m : Markers)
      if (m && m.data() == w && m->Component()) hit = m->Component();
    for (int i = 0; i < form->ComponentCount() && hit == form; ++i) {
      TComponent* c = form->Components(i);
      if (TControl* control = AsControl(c); control && TControlAccess::Handle(control) == w) hit = c;
    }
  }
  const TWeakRef<TComponent> pressed(hit);
  const auto handler = FSurface->OnClick;
  if (handler) CallHandler([&] { handler(hit, At.x(), At.y()); });
  // A press on a component that it selected may go on as a move.
  TComponent* c = pressed.Get();
  if (c && c != FSurface->FForm.Get() && FSurface->FSelection.Get() == c) {
    Drag.Component = c;
    Drag.Start = Global;
    Drag.Bounds = BoundsOf(c);
    Drag.Active = true;
  }
}

void TDesignSurfacePrivate::MouseMove(const QPoint& Global)
{
  TComponent* c = Drag.Component.Get();
  if (!c) {
    Drag = {};
    return;
  }
  const QPoint d = Global - Drag.Start;
  const QRect b = Drag.Bounds;
  if (Drag.Handle == kNoHandle) {
    if (!Drag.Moving && d.manhattanLength() < kMoveThreshold) return;
    Drag.Moving = true;
    // An aligned control stays where its docking puts it.
    if (TControl* control = AsControl(c); control && control->GetAlign() != alNone) return;
    Place(c, b.translated(d));
    FSurface->UpdateFrame();
    return;
  }
  int left = b.x(), top = b.y(), right = b.x() + b.width(), bottom = b.y() + b.height();
  if (MovesLeft(Drag.Handle)) left = std::min(left + d.x(), right - 1);
  if (MovesRight(Drag.Handle)) right = std::max(right + d.x(), left + 1);
  if (MovesTop(Drag.Handle)) top = std::min(top + d.y(), bottom - 1);
  if (MovesBottom(Drag.Handle)) bottom = std::max(bottom + d.y(), top + 1);
  Drag.Moving = true;
  Place(c, QRect(left, top, right - left, bottom - top));
}

void TDesignSurfacePrivate::MouseUp()
{
  const TDrag done = Drag;
  Drag = {};
  TComponent* c = done.Component.Get();
  if (!done.Active || !done.Moving || !c) return;
  if (BoundsOf(c) == done.Bounds) return;
  const auto handler = FSurface->OnBoundsChanged;
  if (handler) CallHandler([&] { handler(c); });
}

void TDesignSurfacePrivate::KeyDown(QKeyEvent* Key)
{
  const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
  TComponent* selection = FSurface->FSelection.Get();
  TComponent* c = selection == FSurface->FForm.Get() ? nullptr : selection;
  int dx = 0, dy = 0;
  switch (Key->key()) {
  case Qt::Key_Left: dx = -1; break;
  case Qt::Key_Right: dx = 1; break;
  case Qt::Key_Up: dy = -1; break;
  case Qt::Key_Down: dy = 1; break;
  case Qt::Key_Delete:
    if (mods == Qt::NoModifier) {
      const TNotifyEvent handler = FSurface->OnDelete;
      if (handler) CallHandler([&] { handler(FSurface); });
      return;
    }
    break;
  case Qt::Key_Escape:
    // Up to what the selection sits on, as far as the form.
    if (mods == Qt::NoModifier && c) {
      TControl* control = AsControl(c);
      TComponent* up =
          control && control->GetParent() ? static_cast<TComponent*>(control->GetParent()) : FSurface->FForm.Get();
      const auto handler = FSurface->OnSelect;
      if (handler && up) CallHandler([&] { handler(up); });
      return;
    }
    break;
  default: break;
  }
  if (dx || dy) {
    if (!c || (mods & ~(Qt::ShiftModifier | Qt::ControlModifier))) return;
    TControl* control = AsControl(c);
    const QRect b = BoundsOf(c);
    if (mods & Qt::ShiftModifier) {
      // Only controls have a size of their own.
      if (!control) return;
      Place(c, QRect(b.x(), b.y(), std::max(1, b.width() + dx), std::max(1, b.height() + dy)));
    } else {
      if (control && control->GetAlign() != alNone) return;
      Place(c, b.translated(dx, dy));
    }
    FSurface->UpdateFrame();
    const auto handler = FSurface->OnBoundsChanged;
    if (handler) CallHandler([&] { handler(c); });
    return;
  }
  if (TShortcuts* shortcuts = FSurface->FShortcuts.Get()) DispatchQtKey(*shortcuts, Key->key(), mods);
}

void TDesignSurface::UpdateFrame()
{
  FrameOverlay* overlay = p->Overlay;
  QWidget* formHandle = p->FormHandle;
  if (!overlay || !formHandle) return;
  overlay->setGeometry(formHandle->rect());
  overlay->Target = p->TargetRect();
  // A component that does not show has no size to change: its handles are hollow.
  TControl* c = AsControl(FSelection.Get());
  overlay->Align = c ? c->GetAlign() : alClient;
  overlay->update();
}

void InitializeDesignHost(int& argc, char** argv, bool Headless)
{
  if (Headless && !QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application->Initialize(argc, argv);
}
