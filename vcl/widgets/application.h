#pragma once
// The application object and the screen object.

#include <functional>

#include "classes.h"
#include "vclexport.h"

class TForm;
class TWinControl;
class TApplicationPrivate;

class VCL_API TApplication : public TComponent {
  VCL_CLASS_INFO
public:
  TApplication();
  ~TApplication() override;

  // Sets up the window system. A program that already made its Qt application keeps
  // it, and the layer attaches to that one; a further call changes nothing.
  void Initialize(int& argc, char** argv);
  bool Initialized() const;

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& Reference)
  {
    Reference = new T(this);
    if (!FMainForm) FMainForm = Reference;
  }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* Form) { FMainForm = Form; }

  // Shows the main form and runs the message loop until the application terminates.
  void Run();

  // Handles what is queued now and returns at once.
  void ProcessMessages();
  // Handles what is queued now; when nothing is, sleeps until something arrives.
  // This is the step of every waiting loop: a wait costs no processor time.
  void HandleMessage();

  // Asks the application to end: waiting loops return, and the message loop ends.
  void Terminate();
  bool Terminated() const;
  // For hosts and tests that go on after a Terminate.
  void ResetTerminated();

  // The default error handling: shows Error's message in a message box.
  void HandleException(const std::exception& Error);
  void ShowMessageBox(const String& Text);
  // Replaces the message box of the default error handling (tests); empty restores it.
  void SetMessageBoxHook(std::function<void(const String& Text)> Hook);

  String GetTitle() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }

private:
  std::unique_ptr<TApplicationPrivate> d;
  TForm* FMainForm = nullptr;
  String FTitle = "Application";
  bool FTerminated = false;
  std::function<void(const String&)> FMessageBoxHook;
};

class VCL_API TScreen : public TComponent {
  VCL_CLASS_INFO
public:
  TScreen() : TComponent(nullptr) {}
  // The control with the input focus in the active window, or nullptr.
  TWinControl* ActiveControl() const;
  TForm* ActiveForm() const;
  int Width() const;
  int Height() const;
};

VCL_API extern TApplication* const Application;
VCL_API extern TScreen* const Screen;
