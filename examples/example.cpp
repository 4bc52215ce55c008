// A window with one strip and a button that shows a warning on it.
#include "application.h"
#include "forms.h"
#include "herald.h"
#include "speedbutton.h"

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  Application->SetTitle("Herald example");
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Herald example");
  form->SetClientWidth(360);
  form->SetClientHeight(120);
  form->SetPosition(poScreenCenter);

  auto* herald = new THerald(form);
  herald->SetParent(form);
  herald->SetHeight(20);
  herald->SetWarningBGColor0(clYellow);

  auto* button = new TSpeedButton(form);
  button->SetParent(form);
  button->SetBounds(130, 30, 100, 28);
  button->SetCaption("Show");
  int count = 0;
  button->OnClick = [&](TObject*) { herald->Warning("Warning number " + IntToStr(++count), 0, false); };

  Application->Run();
  return 0;
}
