/*
 * Backs a form with a top-level Qt window and keeps the two in step. The form stores its bounds
 * with the frame included, and ApplyBounds turns them into the client size and position given to
 * the window. A close arrives at the window's closeEvent, which asks CloseQuery first and calls
 * HandleClosed once the close has gone through; that hides the form and, for the main form, ends
 * the application. The window calls back through a plain pointer, so the destructor detaches it
 * before the form is gone.
 */
#include "forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "application.h"
#include "controls_p.h"
#include "graphics_p.h"
#include "publish_p.h"
#include "windowsystem_p.h"

const TEnumNames PositionNames{{{poDesigned, "poDesigned"},
                                {poDefault, "poDefault"},
                                {poDefaultPosOnly, "poDefaultPosOnly"},
                                {poDefaultSizeOnly, "poDefaultSizeOnly"},
                                {poScreenCenter, "poScreenCenter"}}};

namespace {

class FormHandle : public TControlHandle<QWidget> {
public:
  explicit FormHandle(TForm* Form) : TControlHandle<QWidget>(Form, nullptr, Qt::Window), FForm(Form) {}
  void Detach() { FForm = nullptr; }

protected:
  void closeEvent(QCloseEvent* e) override
  {
    // Ignoring the event is how Qt is told to keep the window open; HandleClosed is then not
    // reached, so the form stays visible.
    if (FForm && !FForm->CloseQuery()) {
      e->ignore();
      return;
    }
    QWidget::closeEvent(e);
    if (FForm) FForm->HandleClosed();
  }

private:
  TForm* FForm;
};

} // namespace

const TClassInfo& TForm::StaticClassInfo()
{
  static const TClassInfo info(
      "TForm", &TWinControl::StaticClassInfo(), FactoryOf<TForm>(),
      {publish::Caption(), IntProp<TForm, int>("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight),
       IntProp<TForm, int>("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth),
       publish::Color(clBtnFace), publish::Font(), publish::ParentFont(),
       EnumProp<TForm, TPosition>("Position", &TForm::GetPosition, &TForm::SetPosition, PositionNames, poDesigned),
       publish::ShowHint(), publish::Visible(false),
       EventProp<TForm>("OnCreate", &TForm::GetOnCreate, &TForm::SetOnCreate),
       EventProp<TForm>("OnDestroy", &TForm::GetOnDestroy, &TForm::SetOnDestroy),
       IntProp<TForm, int>("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch),
       IntProp<TForm, int>("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight)});
  return info;
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new FormHandle(this);
  // Closing the last window must not make Qt quit: HandleClosed ends the application, and does so
  // for the main form alone.
  h->setAttribute(Qt::WA_QuitOnClose, false);
  // The handle has to be set before the calls below, because ApplyBounds and the palette part of
  // ColorChanged do nothing without one.
  TControlAccess::SetHandle(this, h);
  SetAccessibleRole(TAccessibleRole::Window);
  SetVisible(false);
  // The client size comes from the handle; the stored size includes the frame.
  FWidth = 320 + FrameWidth;
  FHeight = 240 + FrameHeight;
  ApplyBounds();
  ColorChanged();
}

TForm::~TForm()
{
  Destroying();
  const TNotifyEvent handler = OnDestroy;
  // OnDestroy runs before the detaching below, so the handler still sees a form connected to its
  // window.
  if (handler) CallHandler([&] { handler(this); });
  if (auto* h = static_cast<FormHandle*>(TControlAccess::Handle(this))) h->Detach();
  // Otherwise the application would be left with a pointer to a destroyed main form.
  if (Application->MainForm() == this) Application->SetMainForm(nullptr);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  // A smaller outer size would leave Height and ClientHeight disagreeing (the client
  // size cannot go below 0), and a form would not read back the size it was written with.
  TWinControl::SetBounds(ALeft, ATop, std::max(AWidth, FrameWidth), std::max(AHeight, FrameHeight));
}

int TForm::ClientWidth() const { return std::max(0, FWidth - FrameWidth); }
int TForm::ClientHeight() const { return std::max(0, FHeight - FrameHeight); }
// Goes through SetBounds, so its lower limit applies: a Value of -5 asks for FrameWidth - 5, is
// raised to FrameWidth, and ClientWidth then reads 0.
void TForm::SetClientWidth(int Value) { SetBounds(FLeft, FTop, Value + FrameWidth, FHeight); }
void TForm::SetClientHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value + FrameHeight); }

void TForm::ApplyBounds()
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  h->resize(ClientWidth(), ClientHeight());
  h->move(FLeft, FTop);
}

void TForm::TextChanged()
{
  if (QWidget* h = TControlAccess::Handle(this)) h->setWindowTitle(QString::fromStdString(GetCaption()));
}

void TForm::ColorChanged()
{
  if (QWidget* h = TControlAccess::Handle(this)) {
    QPalette pal = h->palette();
    pal.setColor(QPalette::Window, ToQColor(GetColor()));
    h->setPalette(pal);
    h->setAutoFillBackground(true);
  }
  TWinControl::ColorChanged();
}

void TForm::VisibleChanged()
{
  QWidget* h = TControlAccess::Handle(this);
  if (!h) return;
  if (GetVisible()) {
    // Where the window system places windows itself, the window goes where it puts it.
    if (FPosition == poScreenCenter && !WindowSystemPlacesWindows()) {
      if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // Centres the outer size in the area left free by panels: with an area starting at 0 and
        // 1920 wide, a form 800 wide gets Left = (1920 - 800) / 2 = 560.
        FLeft = area.x() + (area.width() - FWidth) / 2;
        FTop = area.y() + (area.height() - FHeight) / 2;
        h->move(FLeft, FTop);
      }
    }
    h->show();
    // The handle reports a move while it is being shown, made before the size of the
    // frame was known; the place it settles at is where Left and Top put it.
    HandleMoved(h->x(), h->y());
  } else {
    h->hide();
  }
}

void TForm::Close()
{
  if (QWidget* h = TControlAccess::Handle(this)) h->close();
}

bool TForm::CloseQuery()
{
  bool canClose = true;
  const TCloseQueryEvent handler = OnCloseQuery;
  // canClose is handed to the handler to change; with no handler it stays true and the close goes
  // ahead.
  if (handler) CallHandler([&] { handler(this, canClose); });
  return canClose;
}

void TForm::HandleClosed()
{
  // Qt has closed the window by now; this brings the form's own Visible into line with it.
  SetVisible(false);
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::DoCreate()
{
  const TNotifyEvent handler = OnCreate;
  if (handler) CallHandler([&] { handler(this); });
}
