// A program that stays busy after a warning: its one button shows a red warning on the
// strip, then keeps the program from its event loop for as many milliseconds as the
// first argument says (3000 when none). The warning must be on the screen meanwhile.
// It tells where it is on its standard output: "busy" when the wait begins, "idle"
// when it ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "button.h"
#include "forms.h"
#include "herald.h"

int main(int argc, char** argv)
{
  const long busyMs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
  Application->Initialize(argc, argv);
  Application->SetTitle("Busy warning");
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Busy warning");
  form->SetClientWidth(300);
  form->SetClientHeight(100);
  form->SetPosition(poScreenCenter);

  auto* herald = new THerald(form);
  herald->SetParent(form);
  herald->SetHeight(20);
  herald->SetWarningBGColor0(clRed);
  herald->SetDoBeep(false);

  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(100, 30, 100, 28);
  button->SetCaption("Show");
  button->OnClick = [&](TObject*) {
    herald->Warning("Busy", 0, false);
    std::puts("busy");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMs);
    while (std::chrono::steady_clock::now() < end) {
    }
    std::puts("idle");
    std::fflush(stdout);
  };

  Application->Run();
  return 0;
}
