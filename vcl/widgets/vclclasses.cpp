/*
 * Registers the form, control, timer and dialog classes from one explicit list.
 */
#include "vclclasses_p.h"

#include "button.h"
#include "checkbox.h"
#include "dialogs.h"
#include "edit.h"
#include "forms.h"
#include "label.h"
#include "memo.h"
#include "panel.h"
#include "speedbutton.h"
#include "timer.h"
#include "typinfo.h"

void RegisterVclClasses()
{
  // The class infos are fetched by call: TTimer's, for one, is a function-local static built on
  // first use, so the list does not depend on the order in which globals are initialised.
  for (const TClassInfo* c : {&TForm::StaticClassInfo(), &TPanel::StaticClassInfo(), &TEdit::StaticClassInfo(),
                              &TSpeedButton::StaticClassInfo(), &TTimer::StaticClassInfo(), &TLabel::StaticClassInfo(),
                              &TButton::StaticClassInfo(), &TCheckBox::StaticClassInfo(), &TMemo::StaticClassInfo(),
                              &TOpenDialog::StaticClassInfo(), &TSaveDialog::StaticClassInfo(),
                              &TColorDialog::StaticClassInfo(), &TFontDialog::StaticClassInfo()})
    RegisterClass(*c);
}
