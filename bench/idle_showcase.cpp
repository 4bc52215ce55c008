// Showcase's main form in the application's message loop, as the program runs it.
// Prints "ready" once the window is painted. With "showing", the strip shows one
// warning after another, each started as the one before ends (OnTimer), so that a
// display is being timed all along.
#include <cstdio>
#include <cstring>

#include "application.h"
#include "controls_p.h"
#include "firstpaint.h"
#include "unit1.h"

int main(int argc, char** argv)
{
  const bool showing = argc > 1 && std::strcmp(argv[1], "showing") == 0;
  Application->Initialize(argc, argv);
  Application->CreateForm(Form1);
  Form1->Show();
  bench::WaitForFirstPaint(TControlAccess::Handle(Form1));
  if (showing) {
    THerald* strip = Form1->Herald1;
    strip->SetDoBeep(false);
    strip->SetOnTimer([strip](TObject*) { strip->Warning("Shown again", 1, false); });
    strip->Warning("Shown", 1, false);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  Application->Run();
  return 0;
}
