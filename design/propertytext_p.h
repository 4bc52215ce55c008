#pragma once
// What the property list needs of property paths and values beyond their text.
// Private to the design library.

#include <utility>

#include "graphics.h"
#include "propertytext.h"

// The object that holds the last part of Path, and that part's property. Raises
// EPropertyError for a path the class does not publish.
std::pair<TPersistent*, const TPropInfo*> ResolvePropertyPath(TPersistent& Instance, const String& Path);
// The nested object that the object property Path holds; nullptr for another kind.
TPersistent* PropertyObject(TPersistent& Instance, const String& Path);
// The colour that the colour property Path holds, a named one resolved.
TColor PropertyColor(TPersistent& Instance, const String& Path);
// A colour as its number, "$00FF8000": the text form of a colour without a name.
String ColorNumberText(TColor Color);

// A set's element is named by the set's path and its own ("Font.Style.fsBold").
// Whether the element is in the set.
bool InPropertySet(TPersistent& Instance, const String& ElementPath);
// Puts the element in the set (Text "True") or takes it out ("False"); returns whether
// the set changed. Raises EPropertyError for another Text.
bool SetPropertySetElement(TPersistent& Instance, const String& ElementPath, const String& Text);

// S without the white space at its ends.
String TrimSpaces(const String& S);
