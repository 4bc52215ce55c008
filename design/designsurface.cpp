#include "designsurface.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "controls_p.h"
#include "panel.h"
#include "shortcuts.h"
#include "shortcuts_p.h"

namespace {

constexpr int kGrab = 5;          // side of a grab handle
constexpr int kMoveThreshold = 3; // pixels the mouse goes before a press becomes a move
constexpr int kNoHandle = -1;
constexpr int kMarkerSize = kComponentBoxSize;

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

// Draws the grid's dots on the form, and above every control the selection frames and
// the band being drawn; takes no input.
class FrameOverlay : public QWidget {
public:
  explicit FrameOverlay(QWidget* Form) : QWidget(Form)
  {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  // Where the selected components are; with one, its handles show, with several,
  // grey corners that do not size.
  std::vector<QRect> Targets;
  TAlign Align = alNone;
  QRect Band; // a rubber band or a drawn rectangle, while dragged
  int GridSize = 0; // 0: no dots

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter paint(this);
    if (GridSize > 1) PaintDots(paint);
    if (!Band.isNull()) {
      paint.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
      paint.drawRect(Band.normalized().adjusted(0, 0, -1, -1));
    }
    if (Targets.size() == 1) {
      PaintSingle(paint, Targets.front());
      return;
    }
    for (const QRect& t : Targets) {
      paint.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
      paint.drawRect(t.adjusted(0, 0, -1, -1));
      for (int h : {hTopLeft, hTopRight, hBottomLeft, hBottomRight})
        paint.fillRect(HandleRect(t, h), QColor(128, 128, 128));
    }
  }

private:
  // The dots show on the form's own background, not on its controls.
  void PaintDots(QPainter& Paint)
  {
    QRegion free(rect());
    for (QObject* o : parentWidget()->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w != this && w->isVisible()) free -= w->geometry();
    Paint.save();
    Paint.setClipRegion(free);
    Paint.setPen(QColor(0, 0, 0));
    std::vector<QPoint> dots;
    for (int y = 0; y < height(); y += GridSize)
      for (int x = 0; x < width(); x += GridSize) dots.emplace_back(x, y);
    Paint.drawPoints(dots.data(), static_cast<int>(dots.size()));
    Paint.restore();
  }
  void PaintSingle(QPainter& Paint, const QRect& Target)
  {
    Paint.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
    Paint.drawRect(Target.adjusted(0, 0, -1, -1));
    // The handles that size are filled; those an aligned control's docking holds are
    // drawn hollow.
    for (int h = 0; h < kHandleCount; ++h) {
      const QRect r = HandleRect(Target, h);
      if (HandleWorks(Align, h)) {
        Paint.fillRect(r, Qt::black);
      } else {
        Paint.fillRect(r, Qt::white);
        Paint.setPen(QPen(QColor(128, 128, 128), 1));
        Paint.drawRect(r.adjusted(0, 0, -1, -1));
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
  const QString& Caption() const { return FCaption; }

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
  // The form's size as last reported: a size of its window that differs is the
  // user's (or the window system's) doing, a change of the form.
  QSize FormSize;
  QPointer<FrameOverlay> Overlay;
  std::vector<QPointer<PlaceholderBox>> Placeholders;
  std::vector<QPointer<ComponentMarker>> Markers;

  // A drag of the mouse that started on a component, a grab handle, the empty form
  // (a band) or with a palette tool (a drawn rectangle).
  enum class TDragKind { Move, Size, Band, Draw };
  struct TDrag {
    TDragKind Kind = TDragKind::Move;
    TWeakRef<TComponent> Component; // the one pressed; for a band or a drawing, the container
    int Handle = kNoHandle;         // the handle of a size
    QPoint Start;                   // global place of the press
    QPoint At;                      // place of the press in the form's client area
    QRect Bounds;                   // the component's bounds at the press
    // A move takes the whole selection with it: each one's bounds at the press.
    std::vector<std::pair<TWeakRef<TComponent>, QRect>> Group;
    bool Moving = false; // the mouse went far enough for a move
    bool Active = false;
    // A press on one of several selected that did not move selects that one alone.
    bool SelectAloneOnClick = false;
  } Drag;

  // Reports the form as sized when its size is not the one last reported.
  void FormResized();
  void MouseDown(QWidget* Widget, const QPoint& At, const QPoint& Global, Qt::KeyboardModifiers Mods);
  void MouseMove(const QPoint& Global, Qt::KeyboardModifiers Mods);
  void MouseUp();
  // The grab handle of the selection under At (in the form's client area), or kNoHandle.
  int HandleAt(const QPoint& At) const;
  void KeyDown(QKeyEvent* Key);
  std::vector<QRect> TargetRects() const;
  QRect TargetRect(TComponent* C) const;
  void ClearPlaceholders();
  // Markers for the components of the form that do not show by themselves, each
  // where its component is.
  void UpdateMarkers();
  ComponentMarker* MarkerOf(const TComponent* C) const;
  // Where a component is on the form: a control's bounds, a marker's box.
  QRect BoundsOf(TComponent* C) const;
  void Place(TComponent* C, const QRect& Bounds);
  // The component of the form that shows Widget (the form itself where none does).
  TComponent* HitOf(const QWidget* Widget) const;
  // The top-left corner of Container's client area, in the form's.
  QPoint OriginOf(TComponent* Container) const;
  // The components on Container that a band (in the form's client area) touches.
  std::vector<TComponent*> Touched(TComponent* Container, const QRect& Band) const;
  void SelectMany(const std::vector<TComponent*>& Selected);
  void ShowBand(const QRect& Band);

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
      MouseDown(w, w->mapTo(FormHandle.data(), m->position().toPoint()), m->globalPosition().toPoint(),
                m->modifiers());
    return true;
  }
  case QEvent::MouseMove: {
    auto* m = static_cast<QMouseEvent*>(Event);
    if (Drag.Active && (m->buttons() & Qt::LeftButton)) {
      MouseMove(m->globalPosition().toPoint(), m->modifiers());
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
    if (w == FormHandle)
      // Once the form has taken the window's new size.
      QMetaObject::invokeMethod(
          this, [this] { FormResized(); }, Qt::QueuedConnection);
    [[fallthrough]];
  case QEvent::Move:
  case QEvent::Show:
  case QEvent::Hide:
    if (w != Overlay) FSurface->UpdateFrame();
    return false;
  default: return false;
  }
}

bool IsDesignContainer(const TComponent* Component, const TForm* Form)
{
  if (!Component) return false;
  if (Component == Form) return true;
  return &Component->ClassInfo() == &TPanel::StaticClassInfo();
}

TComponent* DesignParentOf(TComponent* Component, TForm* Form)
{
  if (TControl* c = AsControl(Component); c && c->GetParent()) return c->GetParent();
  return Form;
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
  FSelected.clear();
  p->Drag = {};
  p->FormHandle = Value ? TControlAccess::Handle(Value) : nullptr;
  p->FormSize = Value ? QSize(Value->GetWidth(), Value->GetHeight()) : QSize();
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

TComponent* TDesignSurface::GetSelection() const
{
  for (const auto& c : FSelected)
    if (c) return c.Get();
  return nullptr;
}

void TDesignSurface::SetSelection(TComponent* Value)
{
  FSelected.clear();
  if (Value) FSelected.emplace_back(Value);
  UpdateFrame();
}

std::vector<TComponent*> TDesignSurface::GetSelected() const
{
  std::vector<TComponent*> out;
  for (const auto& c : FSelected)
    if (c) out.push_back(c.Get());
  return out;
}

void TDesignSurface::SetSelected(const std::vector<TComponent*>& Value)
{
  FSelected.clear();
  TForm* form = FForm.Get();
  TComponent* parent = Value.empty() ? nullptr : DesignParentOf(Value.front(), form);
  for (TComponent* c : Value)
    if (c && (c == Value.front() || (c != form && DesignParentOf(c, form) == parent))) FSelected.emplace_back(c);
  UpdateFrame();
}

void TDesignSurface::SetGrid(const TDesignGrid& Value)
{
  FGrid = Value;
  UpdateFrame();
}

void TDesignSurface::SetShortcuts(TShortcuts* Value) { FShortcuts = Value; }

void TDesignSurfacePrivate::FormResized()
{
  TForm* form = FSurface->FForm.Get();
  if (!form || !FormHandle) return;
  const QSize size(form->GetWidth(), form->GetHeight());
  if (size == FormSize) return;
  FormSize = size;
  const auto handler = FSurface->OnBoundsChanged;
  if (handler) handler(form);
}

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
    // An object stored without a size (a component that does not show) is as big as
    // its label, so that the label can be read.
    const QFontMetrics metrics(box->font());
    const int width = ph.Width > 0 ? ph.Width : metrics.horizontalAdvance(box->Caption()) + 12;
    const int height = ph.Height > 0 ? ph.Height : metrics.height() + 10;
    box->setGeometry(ph.Left, ph.Top, std::max(width, 24), std::max(height, 24));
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

QRect TDesignSurfacePrivate::TargetRect(TComponent* C) const
{
  QWidget* formHandle = FormHandle;
  if (!formHandle || !C || C == FSurface->FForm.Get()) return QRect();
  if (ComponentMarker* m = MarkerOf(C)) return m->geometry();
  TControl* c = AsControl(C);
  QWidget* h = c ? TControlAccess::Handle(c) : nullptr;
  if (!h || !h->isVisibleTo(formHandle)) return QRect();
  return QRect(h->mapTo(formHandle, QPoint(0, 0)), h->size());
}

std::vector<QRect> TDesignSurfacePrivate::TargetRects() const
{
  std::vector<QRect> out;
  for (TComponent* c : FSurface->GetSelected())
    if (const QRect r = TargetRect(c); !r.isNull()) out.push_back(r);
  return out;
}

int TDesignSurfacePrivate::HandleAt(const QPoint& At) const
{
  // Several selected size together by the keys only: their corners are no handles.
  const std::vector<TComponent*> selected = FSurface->GetSelected();
  if (selected.size() != 1) return kNoHandle;
  const QRect target = TargetRect(selected.front());
  TControl* c = AsControl(selected.front());
  if (target.isNull() || !c) return kNoHandle;
  for (int h = 0; h < kHandleCount; ++h)
    if (HandleWorks(c->GetAlign(), h) && HandleRect(target, h).adjusted(-1, -1, 1, 1).contains(At)) return h;
  return kNoHandle;
}

TComponent* TDesignSurfacePrivate::HitOf(const QWidget* Widget) const
{
  // The component of the form itself that shows Widget, not a part of one (a strip's
  // lock button): the nearest of Widget and its parents that is the handle of one, or
  // the marker of one.
  TForm* form = FSurface->FForm.Get();
  TComponent* hit = form;
  for (const QWidget* w = Widget; w && w != FormHandle && hit == form; w = w->parentWidget()) {
    for (const auto& m : Markers)
      if (m && m.data() == w && m->Component()) hit = m->Component();
    for (int i = 0; i < form->ComponentCount() && hit == form; ++i) {
      TComponent* c = form->Components(i);
      if (TControl* control = AsControl(c); control && TControlAccess::Handle(control) == w) hit = c;
    }
  }
  return hit;
}

QPoint TDesignSurfacePrivate::OriginOf(TComponent* Container) const
{
  TControl* c = AsControl(Container);
  QWidget* h = c ? TControlAccess::Handle(c) : nullptr;
  if (!h || Container == FSurface->FForm.Get() || !FormHandle) return QPoint(0, 0);
  return h->mapTo(FormHandle.data(), QPoint(0, 0));
}

std::vector<TComponent*> TDesignSurfacePrivate::Touched(TComponent* Container, const QRect& Band) const
{
  TForm* form = FSurface->FForm.Get();
  std::vector<TComponent*> out;
  if (!form) return out;
  const QRect band = Band.normalized();
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    if (DesignParentOf(c, form) != Container) continue;
    if (TControl* control = AsControl(c); control && !control->GetVisible()) continue;
    const QRect r = TargetRect(c);
    if (!r.isNull() && r.intersects(band)) out.push_back(c);
  }
  return out;
}

void TDesignSurfacePrivate::SelectMany(const std::vector<TComponent*>& Selected)
{
  const auto handler = FSurface->OnSelectMany;
  if (handler) CallHandler([&] { handler(Selected); });
}

void TDesignSurfacePrivate::ShowBand(const QRect& Band)
{
  if (!Overlay) return;
  Overlay->Band = Band;
  Overlay->update();
}

void TDesignSurfacePrivate::MouseDown(QWidget* Widget, const QPoint& At, const QPoint& Global,
                                      Qt::KeyboardModifiers Mods)
{
  TForm* form = FSurface->FForm.Get();
  if (!form) return;
  Drag = {};
  Drag.Start = Global;
  Drag.At = At;
  if (const int h = HandleAt(At); h != kNoHandle && !(Mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
    TComponent* c = FSurface->GetSelection();
    Drag.Kind = TDragKind::Size;
    Drag.Component = c;
    Drag.Handle = h;
    Drag.Bounds = BoundsOf(c);
    Drag.Active = true;
    return;
  }
  TComponent* hit = HitOf(Widget);
  const auto query = FSurface->OnQueryDraw;
  bool drawing = false;
  if (query) CallHandler([&] { drawing = query(); });
  if (drawing) {
    // The new component goes on the form or the panel pressed, else on what the
    // control pressed sits on.
    Drag.Kind = TDragKind::Draw;
    Drag.Component = IsDesignContainer(hit, form) ? hit : DesignParentOf(hit, form);
    Drag.Active = true;
    return;
  }
  const std::vector<TComponent*> selected = FSurface->GetSelected();
  const bool isSelected = std::find(selected.begin(), selected.end(), hit) != selected.end();
  if ((Mods & Qt::ShiftModifier) && hit != form) {
    // In or out of the selection; a component of another parent starts a new one.
    std::vector<TComponent*> next;
    const bool sameParent = !selected.empty() && selected.front() != form &&
                            DesignParentOf(selected.front(), form) == DesignParentOf(hit, form);
    if (sameParent)
      for (TComponent* c : selected)
        if (c != hit) next.push_back(c);
    if (!isSelected || !sameParent) next.push_back(hit);
    const TWeakRef<TComponent> pressed(hit);
    SelectMany(next);
    if (!pressed.Get() || isSelected) return;
    hit = pressed.Get();
  } else if (hit == form || ((Mods & Qt::ControlModifier) && IsDesignContainer(hit, form))) {
    // A band; a press that does not move selects what it hit, as a click does.
    Drag.Kind = TDragKind::Band;
    Drag.Component = hit;
    Drag.Active = true;
    if (hit == form && !(Mods & Qt::ControlModifier)) {
      const auto handler = FSurface->OnClick;
      if (handler) CallHandler([&] { handler(hit, At.x(), At.y()); });
    }
    return;
  } else if (isSelected && selected.size() > 1) {
    // Pressed on one of several: they move together; a click alone selects it.
    Drag.SelectAloneOnClick = true;
  } else {
    const TWeakRef<TComponent> pressed(hit);
    const auto handler = FSurface->OnClick;
    if (handler) CallHandler([&] { handler(hit, At.x(), At.y()); });
    hit = pressed.Get();
  }
  // A press on a component that is selected may go on as a move of the selection.
  const std::vector<TComponent*> now = FSurface->GetSelected();
  if (!hit || hit == FSurface->FForm.Get() || std::find(now.begin(), now.end(), hit) == now.end()) return;
  Drag.Kind = TDragKind::Move;
  Drag.Component = hit;
  Drag.Bounds = BoundsOf(hit);
  for (TComponent* c : now) Drag.Group.emplace_back(c, BoundsOf(c));
  Drag.Active = true;
}

void TDesignSurfacePrivate::MouseMove(const QPoint& Global, Qt::KeyboardModifiers Mods)
{
  TComponent* c = Drag.Component.Get();
  if (!c) {
    ShowBand(QRect());
    Drag = {};
    return;
  }
  const QPoint d = Global - Drag.Start;
  if (!Drag.Moving && d.manhattanLength() < kMoveThreshold) return;
  Drag.Moving = true;
  // Alt held: free of the grid.
  TDesignGrid grid = FSurface->FGrid;
  if (Mods & Qt::AltModifier) grid.Enabled = false;
  if (Drag.Kind == TDragKind::Band || Drag.Kind == TDragKind::Draw) {
    QPoint end = Drag.At + d;
    QPoint start = Drag.At;
    if (Drag.Kind == TDragKind::Draw) {
      // A drawn rectangle takes the grid, in its container's coordinates.
      const QPoint o = OriginOf(c);
      start = QPoint(grid.Snap(start.x() - o.x()), grid.Snap(start.y() - o.y())) + o;
      end = QPoint(grid.Snap(end.x() - o.x()), grid.Snap(end.y() - o.y())) + o;
    }
    // From corner to corner: as wide as the corners are apart.
    ShowBand(QRect(std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::abs(end.x() - start.x()),
                   std::abs(end.y() - start.y())));
    return;
  }
  const QRect b = Drag.Bounds;
  if (Drag.Kind == TDragKind::Move) {
    // The control pressed goes to the grid; the others keep their places around it.
    const QPoint to(grid.Snap(b.x() + d.x()), grid.Snap(b.y() + d.y()));
    const QPoint step = to - b.topLeft();
    for (const auto& [member, from] : Drag.Group) {
      TComponent* m = member.Get();
      // An aligned control stays where its docking puts it.
      if (!m || (AsControl(m) && AsControl(m)->GetAlign() != alNone)) continue;
      Place(m, from.translated(step));
    }
    FSurface->UpdateFrame();
    return;
  }
  int left = b.x(), top = b.y(), right = b.x() + b.width(), bottom = b.y() + b.height();
  if (MovesLeft(Drag.Handle)) left = std::min(grid.Snap(left + d.x()), right - 1);
  if (MovesRight(Drag.Handle)) right = std::max(grid.Snap(right + d.x()), left + 1);
  if (MovesTop(Drag.Handle)) top = std::min(grid.Snap(top + d.y()), bottom - 1);
  if (MovesBottom(Drag.Handle)) bottom = std::max(grid.Snap(bottom + d.y()), top + 1);
  Place(c, QRect(left, top, right - left, bottom - top));
}

void TDesignSurfacePrivate::MouseUp()
{
  const TDrag done = Drag;
  Drag = {};
  const QRect band = Overlay ? Overlay->Band : QRect();
  ShowBand(QRect());
  TComponent* c = done.Component.Get();
  if (!done.Active || !c) return;
  TForm* form = FSurface->FForm.Get();
  switch (done.Kind) {
  case TDragKind::Band:
    if (done.Moving) {
      SelectMany(Touched(c, band));
    } else if (c != form) {
      // Ctrl+click on a panel: selected as by a click.
      const auto handler = FSurface->OnClick;
      if (handler) CallHandler([&] { handler(c, done.At.x(), done.At.y()); });
    }
    return;
  case TDragKind::Draw: {
    // A click (or a rectangle too thin to hold anything): the component goes there at
    // its default size.
    QRect r = band.translated(-OriginOf(c));
    if (!done.Moving || band.width() < 2 || band.height() < 2) r = QRect(done.At - OriginOf(c), QSize(0, 0));
    const auto handler = FSurface->OnDraw;
    if (handler) CallHandler([&] { handler(c, r.x(), r.y(), r.width(), r.height()); });
    return;
  }
  case TDragKind::Move:
  case TDragKind::Size: break;
  }
  if (!done.Moving) {
    if (done.SelectAloneOnClick) {
      const auto handler = FSurface->OnClick;
      if (handler) CallHandler([&] { handler(c, done.At.x(), done.At.y()); });
    }
    return;
  }
  bool changed = BoundsOf(c) != done.Bounds;
  for (const auto& [member, from] : done.Group)
    if (TComponent* m = member.Get(); m && BoundsOf(m) != from) changed = true;
  if (!changed) return;
  const auto handler = FSurface->OnBoundsChanged;
  if (handler) CallHandler([&] { handler(c); });
}

void TDesignSurfacePrivate::KeyDown(QKeyEvent* Key)
{
  const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
  TForm* form = FSurface->FForm.Get();
  std::vector<TComponent*> selected = FSurface->GetSelected();
  selected.erase(std::remove(selected.begin(), selected.end(), static_cast<TComponent*>(form)), selected.end());
  TComponent* c = selected.empty() ? nullptr : selected.front();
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
      TComponent* up = DesignParentOf(c, form);
      const auto handler = FSurface->OnSelect;
      if (handler && up) CallHandler([&] { handler(up); });
      return;
    }
    break;
  default: break;
  }
  // Alt with an arrow is a shortcut (the alignments), not a move.
  if ((dx || dy) && !(mods & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
    if (!c) return;
    // Ctrl: a grid step.
    if (mods & Qt::ControlModifier) {
      dx *= FSurface->FGrid.Step();
      dy *= FSurface->FGrid.Step();
    }
    bool changed = false;
    for (TComponent* s : selected) {
      TControl* control = AsControl(s);
      const QRect b = BoundsOf(s);
      if (mods & Qt::ShiftModifier) {
        // Only controls have a size of their own.
        if (!control) continue;
        Place(s, QRect(b.x(), b.y(), std::max(1, b.width() + dx), std::max(1, b.height() + dy)));
      } else {
        if (control && control->GetAlign() != alNone) continue;
        Place(s, b.translated(dx, dy));
      }
      changed = true;
    }
    if (!changed) return;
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
  overlay->Targets = p->TargetRects();
  overlay->GridSize = FGrid.Enabled ? FGrid.Size : 0;
  // A component that does not show has no size to change: its handles are hollow.
  TControl* c = AsControl(GetSelection());
  overlay->Align = c ? c->GetAlign() : alClient;
  overlay->update();
}

namespace {

// Headless, standard error carries the host's report and nothing else: Qt's notes
// about its own set-up (no runtime folder, no display) stay out of it.
void KeepQtNotesOut(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
  if (Type == QtCriticalMsg || Type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(Message));
}

} // namespace

void InitializeDesignHost(int& argc, char** argv, bool Headless)
{
  if (Headless) {
    if (!QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtNotesOut);
  }
  Application->Initialize(argc, argv);
}
