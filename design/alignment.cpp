#include "alignment.h"

#include <algorithm>

#include "controls.h"
#include "designsurface.h"

namespace {

struct TBox {
  TComponent* Component;
  TControl* Control; // nullptr for one that does not show
  int Left, Top, Width, Height;
};

TBox BoxOf(TComponent* C)
{
  if (C->InheritsFrom(TControl::StaticClassInfo())) {
    auto* c = static_cast<TControl*>(C);
    return {C, c, c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight()};
  }
  return {C, nullptr, C->GetDesignLeft(), C->GetDesignTop(), kComponentBoxSize, kComponentBoxSize};
}

// Puts B where it says; returns whether that changed anything.
bool Apply(const TBox& B)
{
  const TBox was = BoxOf(B.Component);
  if (was.Left == B.Left && was.Top == B.Top && was.Width == B.Width && was.Height == B.Height) return false;
  if (B.Control) {
    B.Control->SetBounds(B.Left, B.Top, B.Width, B.Height);
  } else {
    B.Component->SetDesignLeft(B.Left);
    B.Component->SetDesignTop(B.Top);
  }
  return true;
}

// Equal gaps along one axis between the first and the last of Boxes in order of
// place; Start and Size pick the axis.
bool Spread(std::vector<TBox> Boxes, int TBox::*Start, int TBox::*Size)
{
  std::stable_sort(Boxes.begin(), Boxes.end(), [&](const TBox& a, const TBox& b) { return a.*Start < b.*Start; });
  const TBox& first = Boxes.front();
  const TBox& last = Boxes.back();
  long long sizes = 0;
  for (const TBox& b : Boxes) sizes += b.*Size;
  const long long room = static_cast<long long>(last.*Start) + last.*Size - first.*Start - sizes;
  const long long gaps = static_cast<long long>(Boxes.size()) - 1;
  bool changed = false;
  long long at = first.*Start;
  for (std::size_t i = 0; i < Boxes.size(); ++i) {
    TBox b = Boxes[i];
    // The remainder of an uneven share goes one pixel each to the first gaps.
    if (i > 0) at += room / gaps + (static_cast<long long>(i) <= room % gaps ? 1 : 0);
    if (i > 0 && i + 1 < Boxes.size()) {
      b.*Start = static_cast<int>(at);
      changed |= Apply(b);
    }
    at += b.*Size;
  }
  return changed;
}

} // namespace

const std::vector<TAlignment>& Alignments()
{
  static const std::vector<TAlignment> all = {TAlignment::Lefts,       TAlignment::Rights,    TAlignment::Tops,
                                              TAlignment::Bottoms,     TAlignment::Centres,   TAlignment::Middles,
                                              TAlignment::SpaceAcross, TAlignment::SpaceDown, TAlignment::SameWidth,
                                              TAlignment::SameHeight};
  return all;
}

String AlignmentName(TAlignment How)
{
  switch (How) {
  case TAlignment::Lefts: return "Align lefts";
  case TAlignment::Rights: return "Align rights";
  case TAlignment::Tops: return "Align tops";
  case TAlignment::Bottoms: return "Align bottoms";
  case TAlignment::Centres: return "Align centres";
  case TAlignment::Middles: return "Align middles";
  case TAlignment::SpaceAcross: return "Space evenly across";
  case TAlignment::SpaceDown: return "Space evenly down";
  case TAlignment::SameWidth: return "Make same width";
  case TAlignment::SameHeight: return "Make same height";
  }
  return String();
}

int AlignmentMinimum(TAlignment How) { return How == TAlignment::SpaceAcross || How == TAlignment::SpaceDown ? 3 : 2; }

bool AlignComponents(TAlignment How, const std::vector<TComponent*>& Components)
{
  std::vector<TBox> boxes;
  for (TComponent* c : Components) {
    if (!c) continue;
    const TBox b = BoxOf(c);
    // Docked controls stay put, and go by nothing: the first free one leads.
    if (b.Control && b.Control->GetAlign() != alNone) continue;
    boxes.push_back(b);
  }
  if (static_cast<int>(boxes.size()) < AlignmentMinimum(How)) return false;
  if (How == TAlignment::SpaceAcross) return Spread(boxes, &TBox::Left, &TBox::Width);
  if (How == TAlignment::SpaceDown) return Spread(boxes, &TBox::Top, &TBox::Height);
  const TBox lead = boxes.front();
  bool changed = false;
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    TBox b = boxes[i];
    switch (How) {
    case TAlignment::Lefts: b.Left = lead.Left; break;
    case TAlignment::Rights: b.Left = lead.Left + lead.Width - b.Width; break;
    case TAlignment::Tops: b.Top = lead.Top; break;
    case TAlignment::Bottoms: b.Top = lead.Top + lead.Height - b.Height; break;
    case TAlignment::Centres: b.Left = lead.Left + (lead.Width - b.Width) / 2; break;
    case TAlignment::Middles: b.Top = lead.Top + (lead.Height - b.Height) / 2; break;
    case TAlignment::SameWidth:
      if (b.Control) b.Width = lead.Width;
      break;
    case TAlignment::SameHeight:
      if (b.Control) b.Height = lead.Height;
      break;
    case TAlignment::SpaceAcross:
    case TAlignment::SpaceDown: break;
    }
    changed |= Apply(b);
  }
  return changed;
}
