#pragma once
// The tab-order dialog of a design host: the controls of a container listed in their
// tab order, the first reached by Tab at the top. The one chosen moves up and down with
// the "Up" and "Down" buttons, with Ctrl+Up and Ctrl+Down, or dragged with the mouse;
// OK takes the order, Cancel and Escape leave it.

#include <vector>

#include "classes.h"
#include "designexport.h"

class TForm;

// Shows the dialog over Owner's window for the controls Names, in tab order, with the
// title "Tab order of <Container>"; true when the user pressed OK, with Names in the
// order chosen.
VCL_DESIGN_API bool ExecuteTabOrderDialog(TForm* Owner, const String& Container, std::vector<String>& Names);
