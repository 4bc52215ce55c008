// The layer's own classes that form files may name.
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

#include <utility>

void RegisterClassByName(const char* Name, const TClassInfo& (*Make)());

void RegisterVclClasses()
{
  const std::pair<const char*, const TClassInfo& (*)()> classes[] = {
      {"TForm", &TForm::StaticClassInfo},
      {"TPanel", &TPanel::StaticClassInfo},
      {"TEdit", &TEdit::StaticClassInfo},
      {"TSpeedButton", &TSpeedButton::StaticClassInfo},
      {"TTimer", &TTimer::StaticClassInfo},
      {"TLabel", &TLabel::StaticClassInfo},
      {"TButton", &TButton::StaticClassInfo},
      {"TCheckBox", &TCheckBox::StaticClassInfo},
      {"TMemo", &TMemo::StaticClassInfo},
      {"TOpenDialog", &TOpenDialog::StaticClassInfo},
      {"TSaveDialog", &TSaveDialog::StaticClassInfo},
      {"TColorDialog", &TColorDialog::StaticClassInfo},
      {"TFontDialog", &TFontDialog::StaticClassInfo},
  };
  for (const auto& [name, make] : classes) RegisterClassByName(name, make);
}
