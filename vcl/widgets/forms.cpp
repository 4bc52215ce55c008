#include "forms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

#include "application.h"
#include "controls_p.h"
#include "graphics_p.h"
#include "publish.h"
#include "windowsystem_p.h"

const TEnumNames PositionNames{{{poDesigned, "poDesigned"},
                                {poDefault, "poDefault"},
                                {poDefaultPosOnly, "poDefaultPosOnly"},
                                {poDefaultSizeOnly, "poDefaultSizeOnly"},
                                {poScreenCenter, "poScreenCenter"},
                                {poDesktopCenter, "poDesktopCenter"},
                                {poMainFormCenter, "poMainFormCenter"},
                                {poOwnerFormCenter, "poOwnerFormCenter"}}};

namespace {

class FormHandle : public TControlHandle<QWidget> {
public:
  explicit FormHandle(TForm* Form) : TControlHandle<QWidget>(Form, nullptr, Qt::Window), FForm(Form) {}
  void Detach() override
  {
    TControlHandle<QWidget>::Detach();
    FForm = nullptr;
  }

protected:
  void closeEvent(QCloseEvent* e) override
  {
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
  // Form files hold either the outer or the client size, and older design environments
  // values newer ones leave out: a form read from one writes back what it held.
  constexpr auto asRead = [](TPropInfo p) {
    p.StoredAsRead = true;
    return p;
  };
  // A form's colour is stored whatever it is, as design environments store it.
  constexpr auto color = [](TPropInfo p) {
    p.Default.reset();
    p.Stored = nullptr;
    return p;
  };
  static constexpr TPropInfo props[] = {
      asRead(IntProp<&TControl::GetWidth, &TControl::SetWidth>("Width")),
      asRead(IntProp<&TControl::GetHeight, &TControl::SetHeight>("Height")),
      publish::Caption(),
      asRead(IntProp<&TForm::GetClientHeight, &TForm::SetClientHeight>("ClientHeight")),
      asRead(IntProp<&TForm::GetClientWidth, &TForm::SetClientWidth>("ClientWidth")),
      color(publish::Color(clBtnFace)),
      publish::Font(),
      publish::ParentFont(false),
      EnumProp<&TForm::GetPosition, &TForm::SetPosition, PositionNames>("Position", poDesigned),
      publish::ShowHint(),
      publish::Visible(false),
      EventProp<&TForm::GetOnCreate, &TForm::SetOnCreate>("OnCreate"),
      EventProp<&TForm::GetOnDestroy, &TForm::SetOnDestroy>("OnDestroy"),
      asRead(IntProp<&TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch>("PixelsPerInch")),
      asRead(IntProp<&TForm::GetTextHeight, &TForm::SetTextHeight>("TextHeight"))};
  static const TClassInfo info("TForm", &TWinControl::StaticClassInfo(), FactoryOf<TForm>(), props, {},
                               {TKeptPropInfo::Boolean("OldCreateOrder")});
  return info;
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
  auto* h = new FormHandle(this);
  h->setAttribute(Qt::WA_QuitOnClose, false);
  TControlAccess::SetHandle(this, h);
  SetAccessibleRole(TAccessibleRole::Window);
  SetVisible(false);
  // A form has no parent to take a font from: its font is its own, and stored.
  SetParentFont(false);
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
  if (handler) CallHandler([&] { handler(this); });
  if (auto* h = static_cast<FormHandle*>(TControlAccess::Handle(this))) h->Detach();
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
    // A window inherits the application's palette, so in the colour it shows already
    // (clBtnFace) it keeps none of its own: one of its own is resolved again into each
    // control put on it, a form's worth of palettes copied and compared.
    SetRoleColor(h, QPalette::Window, ToQColor(GetColor()));
    h->setAutoFillBackground(true);
  }
  TWinControl::ColorChanged();
}

namespace {

// The area a form shown with Form's Position is centred in; none for poDesigned and the
// poDefault ones.
std::optional<QRect> CentreArea(const TForm& Form)
{
  auto over = [&Form](const TForm* Other) -> std::optional<QRect> {
    if (!Other || Other == &Form || !Other->GetVisible()) return std::nullopt;
    return QRect(Other->GetLeft(), Other->GetTop(), Other->GetWidth(), Other->GetHeight());
  };
  std::optional<QRect> area;
  switch (Form.GetPosition()) {
  case poOwnerFormCenter:
    area = over(dynamic_cast<const TForm*>(Form.GetOwner()));
    if (!area) area = over(Application->MainForm());
    break;
  case poMainFormCenter: area = over(Application->MainForm()); break;
  case poDesktopCenter:
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableVirtualGeometry();
    break;
  case poScreenCenter: break;
  default: return std::nullopt;
  }
  if (!area)
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
  return area;
}

} // namespace

void TForm::VisibleChanged()
{
  QWidget* h = TControlAccess::Handle(this);
  // A form being designed shows when its design host shows it: Visible is only what
  // its file stores (and centring it would move it in its file).
  if (!h || IsDesigning()) return;
  if (GetVisible()) {
    // Where the window system places windows itself, the window goes where it puts it.
    std::optional<QRect> area;
    if (!WindowSystemPlacesWindows()) area = CentreArea(*this);
    if (area) {
      FLeft = area->x() + (area->width() - FWidth) / 2;
      FTop = area->y() + (area->height() - FHeight) / 2;
      h->move(FLeft, FTop);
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
  if (handler) CallHandler([&] { handler(this, canClose); });
  return canClose;
}

void TForm::HandleClosed()
{
  // Closing the window a form is designed in changes nothing the form stores.
  if (!IsDesigning()) SetVisible(false);
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::DoCreate()
{
  const TNotifyEvent handler = OnCreate;
  if (handler) CallHandler([&] { handler(this); });
}
