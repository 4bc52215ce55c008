#pragma once
// The clipboard of a design host: components travel as form text, the text a form
// file holds for them, one object after another. So a copy pastes into any form of
// any host, and form text written in a text editor pastes as well.

#include <vector>

#include "classes.h"
#include "designexport.h"

class TForm;

// The form text of Components of Form (each with what sits on it), in the order given;
// a component Form does not write (the form itself) is left out.
VCL_DESIGN_API String CopyComponentsText(const TForm& Form, const std::vector<TComponent*>& Components);

// The text Form's file holds once Pasted (form text of one object or more) is pasted
// on Container (Form or a control of it), after what Container holds. A name the form
// has already, or that an object pasted before it took, is made unique as the host
// names dropped components (Button1 becomes the first free of Button2, Button3, ...);
// everything else, event bindings included, stays as the text says. Names gets the
// new names of the objects pasted at the top, in order. Text that is not form text
// raises the reader's EReadError ("Clipboard line 1: Expected 'object' but found
// 'hello'"), and a form among the objects EComponentError.
VCL_DESIGN_API String PasteIntoFormText(const TForm& Form, const TComponent& Container, const String& Pasted,
                                        std::vector<String>& Names);

// The system clipboard's text; empty when it holds none.
VCL_DESIGN_API String ClipboardText();
VCL_DESIGN_API void SetClipboardText(const String& Text);
