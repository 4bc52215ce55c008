#pragma once
// The dot grid of a design form: what dragging and sizing snap to, and the host's
// settings that keep it between runs.

#include "classes.h"
#include "designexport.h"

struct TDesignGrid {
  // The grid of a host that has no settings yet: 8 pixels, shown and snapped to.
  static constexpr int kDefaultSize = 8;
  // The sizes a setting may hold; a stored size outside them reads as the default.
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 64;

  int Size = kDefaultSize;
  // On: the dots show and dragging snaps to them. Off: neither.
  bool Enabled = true;

  // The grid line nearest to V (V itself while the grid is off).
  int Snap(int V) const;
  // The step Ctrl with an arrow key moves by: a grid step, whether shown or not.
  int Step() const { return Size; }

  bool operator==(const TDesignGrid& o) const { return Size == o.Size && Enabled == o.Enabled; }
  bool operator!=(const TDesignGrid& o) const { return !(*this == o); }
};

// The settings of the design host, kept in an INI file of the user's configuration
// folder ("herald/designer.ini"). A grid that cannot be read (no file, a size out of
// range) reads as the default one.
VCL_DESIGN_API TDesignGrid LoadGridSettings();
// Raises Exception when the settings cannot be written.
VCL_DESIGN_API void SaveGridSettings(const TDesignGrid& Grid);
// Where the settings are kept; empty (the default): the user's configuration folder.
// Tests give a file of their own, so that they neither read nor change the user's.
VCL_DESIGN_API void SetDesignSettingsFile(const String& FileName);
