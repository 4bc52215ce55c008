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

#include <functional>
#include <memory>
#include <vector>

#include "designexport.h"
#include "forms.h"

class TDesignSurfacePrivate;
class TShortcuts;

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

  TComponent* GetSelection() const { return FSelection.Get(); }
  void SetSelection(TComponent* Value);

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
  // The user moved or sized Component (its bounds, or place, are the new ones).
  std::function<void(TComponent* Component)> OnBoundsChanged;

  // Frames the selection where it is now (after it moved or changed size).
  void UpdateFrame();
  // Shows the form's components as they are now (after some came, went or moved),
  // and frames the selection.
  void Refresh();

private:
  friend class TDesignSurfacePrivate;
  std::unique_ptr<TDesignSurfacePrivate> p;
  TWeakRef<TForm> FForm;
  TWeakRef<TComponent> FSelection;
  TWeakRef<TShortcuts> FShortcuts;
};

// Starts the window system for a design host. Headless: with no display at all, for
// scripts and tests (windows are made but nothing is shown on a screen).
VCL_DESIGN_API void InitializeDesignHost(int& argc, char** argv, bool Headless);
