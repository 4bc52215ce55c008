#include "application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <memory>

#include "application_p.h"
#include "controls_p.h"
#include "forms.h"
#include "typinfo.h"

class TApplicationPrivate {
public:
  std::unique_ptr<QApplication> OwnApp;
  // The Qt application this one is attached to: every library and control of a
  // program may ask for it, and it attaches once.
  QPointer<QCoreApplication> AttachedTo;
};

namespace {

TApplication& TheApplication()
{
  // Never destroyed: forms left at exit go with the Qt application (see Initialize).
  static TApplication* app = new TApplication;
  return *app;
}

TScreen& TheScreen()
{
  static TScreen* screen = new TScreen;
  return *screen;
}

void DestroyApplicationComponents()
{
  TApplication& app = TheApplication();
  while (app.ComponentCount() > 0) delete app.Components(app.ComponentCount() - 1);
}

} // namespace

TApplication* const Application = &TheApplication();
TScreen* const Screen = &TheScreen();

const TClassInfo& TApplication::StaticClassInfo()
{
  static const TClassInfo info("TApplication", &TComponent::StaticClassInfo());
  return info;
}

TApplication::TApplication() : TComponent(nullptr), d(std::make_unique<TApplicationPrivate>()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv)
{
  if (d->AttachedTo && d->AttachedTo == QCoreApplication::instance()) return;
  if (!QCoreApplication::instance()) d->OwnApp = std::make_unique<QApplication>(argc, argv);
  d->AttachedTo = QCoreApplication::instance();
  // The forms the application owns go before the Qt application does.
  qAddPostRoutine(DestroyApplicationComponents);
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Application->FTerminated = true; });
}

bool TApplication::Initialized() const { return QCoreApplication::instance() != nullptr; }

void TApplication::Run()
{
  if (FMainForm && !FMainForm->GetVisible()) FMainForm->Show();
  if (!FTerminated) QApplication::exec();
  DestroyApplicationComponents();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {

void RealWait() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

TMessageWait CurrentWait = RealWait;

} // namespace

void SetMessageWait(TMessageWait Wait) { CurrentWait = Wait ? Wait : RealWait; }

void TApplication::HandleMessage() { CurrentWait(); }

void TApplication::Terminate()
{
  FTerminated = true;
  if (QCoreApplication::instance()) {
    QCoreApplication::exit(0);
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
  }
}

bool TApplication::Terminated() const { return FTerminated; }

void TApplication::ResetTerminated() { FTerminated = false; }

void TApplication::HandleException(const std::exception& Error) { ShowMessageBox(ExceptionMessage(Error)); }

void TApplication::ShowMessageBox(const String& Text)
{
  if (FMessageBoxHook) {
    FMessageBoxHook(Text);
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // The box may outlive its owner: the window can go while it runs its own event loop.
  QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Critical, QString::fromStdString(FTitle),
                                              QString::fromStdString(Text), QMessageBox::Ok, DialogOwner());
  KeepProgramOnClose(box);
  box->exec();
  delete box.data();
}

void TApplication::SetMessageBoxHook(std::function<void(const String&)> Hook) { FMessageBoxHook = std::move(Hook); }

// ---- The window a dialog belongs to --------------------------------------------------

namespace {

// A window the user works in: shown, and no popup, tooltip or splash screen.
bool IsWorkWindow(const QWidget* W)
{
  if (!W || !W->isWindow() || !W->isVisible()) return false;
  const Qt::WindowType type = W->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QPointer<QWidget>& LastWorkWindow()
{
  static QPointer<QWidget> window;
  return window;
}

void Remember(QWidget* W)
{
  if (W && IsWorkWindow(W->window())) LastWorkWindow() = W->window();
}

// From the first dialog on (the Qt application may be a program's own, made before the
// layer's), the window with the focus is remembered as it changes.
void WatchWorkWindows()
{
  static bool watching = false;
  if (watching) return;
  watching = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* Now) { Remember(Now); });
}

} // namespace

QWidget* DialogOwner()
{
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  WatchWorkWindows();
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow(), LastWorkWindow().data()})
    if (IsWorkWindow(w)) {
      LastWorkWindow() = w;
      return w;
    }
  if (TForm* main = Application->MainForm())
    if (QWidget* h = TControlAccess::Handle(main); IsWorkWindow(h)) return h;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsWorkWindow(w) && ControlOf(w)) return w;
  return nullptr;
}

void KeepProgramOnClose(QWidget* Dialog)
{
  if (Dialog) Dialog->setAttribute(Qt::WA_QuitOnClose, false);
}

// ---- TScreen ----------------------------------------------------------------------

const TClassInfo& TScreen::StaticClassInfo()
{
  static const TClassInfo info("TScreen", &TComponent::StaticClassInfo());
  return info;
}

TWinControl* TScreen::ActiveControl() const
{
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    TControl* c = ControlOfHandle(w);
    if (c && c->InheritsFrom(TWinControl::StaticClassInfo())) return static_cast<TWinControl*>(c);
  }
  return nullptr;
}

TForm* TScreen::ActiveForm() const
{
  TControl* c = ControlOf(QApplication::activeWindow());
  return c && c->InheritsFrom(TForm::StaticClassInfo()) ? static_cast<TForm*>(c) : nullptr;
}

int TScreen::Width() const
{
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int TScreen::Height() const
{
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}
