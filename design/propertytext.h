#pragma once
// The text form of property values, as a design host shows and edits them: what the
// property list, the command line of the design host and scripts read and write.
//
// Text forms, by kind: integers in decimal (or $hex); True / False; strings as they
// are; enumerations by name; colours by name (clRed) or as a number ($00FF8000 shows
// for a colour without a name); sets as [a, b]; string lists in form-file quotes,
// 'first' 'second'; events as the name of the handler method (empty: none). A nested
// object's properties are named by their path ("Font.Color"); a component's name is
// the path "Name".

#include <vector>

#include "classes.h"
#include "designexport.h"
#include "typinfo.h"

// The text shown for property Path ("Caption", "Font.Color") of Instance. Raises
// EPropertyError for a path the class does not publish.
VCL_DESIGN_API String GetPropertyText(TPersistent& Instance, const String& Path);
// Sets property Path of Instance from Text. Raises EPropertyError (or the setter's
// own error) for a path the class does not publish, a property that cannot be edited
// as text, or a Text the property cannot take; the property is then left unchanged.
// An event takes the name of a handler method (an identifier), bound when the
// component's root class publishes that method and kept as a name otherwise.
VCL_DESIGN_API void SetPropertyText(TPersistent& Instance, const String& Path, const String& Text);
// Whether Prop can be edited as text. A string list held as an object (a TStrings,
// "MsgText") is set from its text form too, though not listed as text.
VCL_DESIGN_API bool IsEditableProperty(const TPropInfo& Prop);
// Whether property Path of Instance is a list of strings (set as 'first' 'second').
// Raises EPropertyError for a path the class does not publish.
VCL_DESIGN_API bool IsStringListProperty(TPersistent& Instance, const String& Path);
// The text form of a list of strings: 'first' 'it''s second'.
VCL_DESIGN_API String StringListText(const std::vector<String>& Lines);
