#pragma once
// Alignment and size tools of a design host: several components of one parent laid
// out by the first of them (the one selected first), or spread between the outermost
// ones. Controls docked by their Align keep their docking and are left as they are;
// a component that does not show moves as the box it shows as (kComponentBoxSize)
// and has no size to change.

#include <vector>

#include "classes.h"
#include "designexport.h"

enum class TAlignment {
  Lefts,       // left edges on the first's
  Rights,      // right edges on the first's
  Tops,        // top edges on the first's
  Bottoms,     // bottom edges on the first's
  Centres,     // in a column: horizontal centres on the first's
  Middles,     // in a row: vertical centres on the first's
  SpaceAcross, // equal gaps from left to right, the leftmost and rightmost staying
  SpaceDown,   // equal gaps from top to bottom, the topmost and bottommost staying
  SameWidth,   // the first's width
  SameHeight,  // the first's height
};

// The tools in the order a menu lists them.
VCL_DESIGN_API const std::vector<TAlignment>& Alignments();
// The name of a tool as the host shows it and names its undo step ("Align lefts").
VCL_DESIGN_API String AlignmentName(TAlignment How);
// How many components the tool needs: 3 to space evenly, else 2.
VCL_DESIGN_API int AlignmentMinimum(TAlignment How);
// Lays out Components as How says; returns whether anything moved or changed size.
// Fewer components than the tool needs change nothing.
VCL_DESIGN_API bool AlignComponents(TAlignment How, const std::vector<TComponent*>& Components);
