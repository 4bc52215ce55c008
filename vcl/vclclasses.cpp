// The layer's own classes that form files may name.
#include "edit.h"
#include "forms.h"
#include "panel.h"
#include "speedbutton.h"
#include "timer.h"
#include "typinfo.h"

void RegisterVclClasses()
{
  for (const TClassInfo* c : {&TForm::StaticClassInfo(), &TPanel::StaticClassInfo(), &TEdit::StaticClassInfo(),
                              &TSpeedButton::StaticClassInfo(), &TTimer::StaticClassInfo()})
    RegisterClass(*c);
}
