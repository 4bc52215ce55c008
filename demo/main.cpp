// Showcase: tries out every feature of the Herald strip in one window.
#include <exception>

#include "application.h"
#include "unit1.h"

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  Application->SetTitle("Showcase");
  try {
    Application->CreateForm(Form1);
  } catch (const std::exception& e) {
    // A form that cannot be built is reported, not left to end the program unexplained.
    Application->HandleException(e);
    return 1;
  }
  Application->Run();
  return 0;
}
