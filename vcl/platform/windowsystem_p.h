#pragma once
// What the layer needs to know of the window system it runs on. Private to vcl/.

class QString;

// Whether the platform plugin of that name talks to a Wayland compositor ("wayland",
// "wayland-egl", ...).
bool IsWaylandPlatform(const QString& PlatformName);

// Whether the window system, not the program, decides where a top-level window goes:
// a Wayland client cannot place its windows, and the place it asks for is dropped.
bool WindowSystemPlacesWindows();

// Hands what has been painted to the display server now. Qt sends its requests to a
// Wayland compositor only when its event loop is about to wait, so a program that
// stays busy after a synchronous repaint would show nothing of it; on X11 the
// repaint is on its way already.
void FlushWindowSystem();
