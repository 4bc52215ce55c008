#pragma once
// The form class that fuzzed form files name as their root: a form with published
// methods, so that event bindings are read too.

#include "forms.h"
#include "typinfo.h"

class TFuzzForm : public TForm {
  VCL_CLASS_INFO
public:
  explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {}
  void FormCreate(TObject*) {}
  void Herald1Timer(TObject*) {}
  void Herald1Unlock(TObject*) {}
  void Button1Click(TObject*) {}
};

inline const TClassInfo& TFuzzForm::StaticClassInfo()
{
  static const TClassInfo info("TFuzzForm", &TForm::StaticClassInfo(), FactoryOf<TFuzzForm>(), {},
                               {Method<TFuzzForm>("FormCreate", &TFuzzForm::FormCreate),
                                Method<TFuzzForm>("Herald1Timer", &TFuzzForm::Herald1Timer),
                                Method<TFuzzForm>("Herald1Unlock", &TFuzzForm::Herald1Unlock),
                                Method<TFuzzForm>("Button1Click", &TFuzzForm::Button1Click)});
  return info;
}
