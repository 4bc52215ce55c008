// Showcase's main form from its stored definition: constructed (form file read,
// FormCreate run), shown and painted once. Prints when that was done.

#include "application.h"
#include "controls_p.h"
#include "firstpaint.h"
#include "unit1.h"

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  const double t0 = bench::Now();
  Application->CreateForm(Form1);
  Form1->Show();
  bench::WaitForFirstPaint(TControlAccess::Handle(Form1));
  bench::ReportFirstPaint(t0);
  return 0;
}
