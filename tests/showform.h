#pragma once
// Shows a form and waits until its window is the active one, as the user's would be
// after a click on it: keys typed then go to it.

#include <QtTest>

#include "controls_p.h"
#include "forms.h"

// False when the window did not become active in time.
[[nodiscard]] inline bool ShowActive(TForm* Form)
{
  Form->Show();
  QWidget* w = TControlAccess::Handle(Form);
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}
