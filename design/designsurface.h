#pragma once
// The design surface: what turns a designing form into one the user designs on. The
// controls on the form take no mouse or keyboard input of their own; the components
// that do not show by themselves (timers, dialogs) show as small boxes at their places
// (Left and Top). A left press on the form is reported (OnClick) with the component
// under the mouse, so the host can drop a new component there or select the one
// pressed; the selected component is framed, a control with eight grab handles.
//
// Laying out, with the mouse: dragging a control moves it, dragging a grab handle
// sizes it; with the keys: the arrow keys move the selected control by one pixel,
// Shift with an arrow key sizes it by one pixel (Right and Down make it wider and
// taller), Delete asks for it to go (OnDelete), Escape selects what it sits on. A box
// of a component that does not show moves the same way, and has no size. An
// aligned control keeps its docking: it does not move, and only its free edge sizes
// (the top edge of a bottom-aligned one). Each move or size the user made is reported
// once it is done (OnBoundsChanged: at the release of the mouse, after each key).
// Keys the surface does not take go to the shortcuts it was given (SetShortcuts).
//
// With the grid on (SetGrid; dots on the form) a drag moves the control's top-left
// corner, and a handle its edge, to the nearest grid line; Alt held while dragging
// moves freely. Ctrl with an arrow key moves (with Shift: sizes) by one grid step.
//
// Several components at once: Shift+click adds a component to the selection or takes
// it out; a drag on the empty form draws a band that selects the components it
// touches, and so does one with Ctrl inside a panel (on the panel's controls). The
// selected ones sit on the same parent; a drag of any of them, the arrow keys and
// Delete act on all of them. With a palette tool chosen (OnQueryDraw), a drag on the
// form or a panel draws the rectangle the new component takes (OnDraw).

#include <functional>
#include <memory>
#include <vector>

#include "designexport.h"
#include "forms.h"
#include "grid.h"

class TDesignSurfacePrivate;

// The side of the box a component that does not show is drawn as, on the design form.
constexpr int kComponentBoxSize = 28;
class TShortcuts;

// Whether the designer puts controls on Component: the form, and panels (not controls
// that are panels with insides of their own).
VCL_DESIGN_API bool IsDesignContainer(const TComponent* Component, const TForm* Form);
// What Component sits on: its parent control, or the form for one that does not show.
VCL_DESIGN_API TComponent* DesignParentOf(TComponent* Component, TForm* Form);

// An object of the form that the host keeps without a component for it (its class is
// not registered), shown as a labelled box at its stored bounds.
struct TDesignPlaceholder {
  TComponent* Parent = nullptr; // the control it sits on; nullptr: the form
  String Caption;               // "Chart1: TChart"
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

class VCL_DESIGN_API TDesignSurface : public TComponent {
  VCL_CLASS_INFO
public:
  explicit TDesignSurface(TComponent* AOwner);
  ~TDesignSurface() override;

  // The form designed on; the surface lets go of it when it is freed.
  TForm* GetForm() const { return FForm.Get(); }
  void SetForm(TForm* Value);
  // Shows the form's window for designing. Its Visible property stays as it is, so
  // a form file written meanwhile stores the form's own visibility, not the
  // designer's.
  void ShowForm();

  // The selected component: the first of those selected; nullptr: none.
  TComponent* GetSelection() const;
  void SetSelection(TComponent* Value);
  // All the selected components, the first selected first; those freed meanwhile are
  // left out. Setting keeps those that sit on the first one's parent.
  std::vector<TComponent*> GetSelected() const;
  void SetSelected(const std::vector<TComponent*>& Value);

  const TDesignGrid& GetGrid() const { return FGrid; }
  void SetGrid(const TDesignGrid& Value);

  // The placeholders shown on the form, replacing those shown before. They go with
  // the form, and each with the control it sits on.
  void SetPlaceholders(const std::vector<TDesignPlaceholder>& Value);
  int PlaceholderCount() const;

  // Where keys that the surface does not take go (the host window's shortcuts:
  // Ctrl+Z works on the design form too); nullptr: nowhere.
  void SetShortcuts(TShortcuts* Value);

  // A left press on the form: Hit is the component of the form under the mouse (the
  // form itself where there is none), X and Y the place in the form's client area.
  // A press on a grab handle of the selection starts sizing it instead.
  std::function<void(TComponent* Hit, int X, int Y)> OnClick;
  TNotifyEvent OnDelete;
  // Escape asks for the control or form the selection sits on to be selected.
  std::function<void(TComponent* Component)> OnSelect;
  // The user moved or sized Component (its bounds, or place, are the new ones), with
  // every other selected component when several are; the form itself when its window
  // was sized.
  std::function<void(TComponent* Component)> OnBoundsChanged;
  // The user chose several components (Shift+click, a band): the new selection, in
  // the order selected; empty when a band touched nothing.
  std::function<void(const std::vector<TComponent*>& Selected)> OnSelectMany;
  // Asked at each press on the form: whether a palette tool is chosen. Then a drag
  // draws the new component's place on Container (the form or the panel pressed, else
  // what the control pressed sits on), in Container's client area, and OnDraw reports
  // it at the release; a click reports its place with Width and Height 0 (the new
  // component's own size).
  std::function<bool()> OnQueryDraw;
  std::function<void(TComponent* Container, int X, int Y, int Width, int Height)> OnDraw;

  // Frames the selection where it is now (after it moved or changed size).
  void UpdateFrame();
  // Shows the form's components as they are now (after some came, went or moved),
  // and frames the selection.
  void Refresh();

private:
  friend class TDesignSurfacePrivate;
  std::unique_ptr<TDesignSurfacePrivate> p;
  TWeakRef<TForm> FForm;
  std::vector<TWeakRef<TComponent>> FSelected;
  TDesignGrid FGrid;
  TWeakRef<TShortcuts> FShortcuts;
};

// Starts the window system for a design host. Headless: with no display at all, for
// scripts and tests (windows are made but nothing is shown on a screen).
VCL_DESIGN_API void InitializeDesignHost(int& argc, char** argv, bool Headless);
