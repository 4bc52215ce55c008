#pragma once
// The design surface: what turns a designing form into one the user designs on. The
// controls on the form take no mouse or keyboard input; a left click on the form is
// reported (OnClick) with the component under the mouse, so the host can drop a new
// component there or select the one clicked; the selected control is framed, with
// grab handles; the Delete key asks for the selection to go (OnDelete).

#include <functional>
#include <memory>

#include "designexport.h"
#include "forms.h"

class TDesignSurfacePrivate;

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

  // A left click on the form: Hit is the component of the form under the mouse (the
  // form itself where there is none), X and Y the place in the form's client area.
  std::function<void(TComponent* Hit, int X, int Y)> OnClick;
  TNotifyEvent OnDelete;

  // Frames the selection where it is now (after it moved or changed size).
  void UpdateFrame();

private:
  void KeyDown(Word Key);
  friend class TDesignSurfacePrivate;
  std::unique_ptr<TDesignSurfacePrivate> p;
  TWeakRef<TForm> FForm;
  TWeakRef<TComponent> FSelection;
};

// Starts the window system for a design host. Headless: with no display at all, for
// scripts and tests (windows are made but nothing is shown on a screen).
VCL_DESIGN_API void InitializeDesignHost(int& argc, char** argv, bool Headless);
