#pragma once
// Form files: the text form of a component tree.
//
//   object Form1: TForm1
//     Caption = 'Form1'
//     Font.Height = -13
//     object Herald1: THerald
//       Align = alBottom
//       MsgText.Strings = (
//         'first'
//         'second')
//       LockButtonGlyph.Data = {
//         0A000000424D...}
//       OnTimer = Herald1Timer
//     end
//   end
//
// Values: integers, 'strings' ('' for a quote, #nnn for a character by its Unicode
// code point, pieces joined with +), identifiers, [sets], ( string lists ) and
// { hex } binary data.
// Events name a published method of the root's class.

#include "classes.h"
#include "vclexport.h"

// Reads Text into Root, which must be of the root object's class: sets its name and
// properties, creates the nested components (owned by Root, parented to the object
// they are nested in), then calls Loaded on every component read. SourceName goes
// into error messages. A malformed text raises EReadError naming the line; the
// components created by the failed read are freed and Root gets its previous name
// and property values back. Errors raised by Loaded itself propagate unchanged,
// after the same clean-up.
VCL_API void ReadComponentText(const String& Text, TComponent* Root, const String& SourceName = String());

// Creates the root object by its registered class name, owned by Owner, then reads
// Text into it as ReadComponentText does. Nothing is left behind on error.
VCL_API TComponent* CreateComponentFromText(const String& Text, TComponent* Owner, const String& SourceName = String());

// The form file text of Root and the components it lists (GetChildren): each
// property that is stored (see TPropInfo::IsStored), in table order. Raises Exception
// for a tree nested deeper than ReadComponentText accepts (128 objects).
VCL_API String WriteComponentText(const TComponent& Root);
