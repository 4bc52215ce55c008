#pragma once
// Bring to Front and Send to Back on a design form: the order of controls on their
// parent is the order of their objects in the form file (the last one read shows on
// top of the others).

#include <vector>

#include "classes.h"
#include "designexport.h"

class TForm;

// The text Form's file holds once Components (of one parent) come after every other
// object of their parent (ToFront) or before them, keeping their own order. Components
// of no object of the form change nothing.
VCL_DESIGN_API String ReorderedFormText(const TForm& Form, const std::vector<TComponent*>& Components, bool ToFront);
