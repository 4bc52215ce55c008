#pragma once
// How TApplication::HandleMessage waits, and which window owns a dialog. Private to
// vcl/, the design library and tests.
//
// The real wait is the message loop's own: handle what is queued, sleep until more
// arrives. The driven clock (clock.cpp) puts its own wait in place while a test drives
// it, so that the real path carries no check for it.

// One step of a waiting loop.
using TMessageWait = void (*)();
// Wait replaces the real wait; nullptr puts the real one back.
void SetMessageWait(TMessageWait Wait);

class QWidget;

// The window a dialog or message box belongs to: the window the user was working in.
// That is the active modal dialog or the active window; just after a dialog closed,
// when the window system has made no window active yet, the one that was active last
// and still shows; else the main form, else any form that shows. nullptr without a
// window. A box without an owner would be transient for the application's hidden
// leader window on X11, and closing it would end the program.
QWidget* DialogOwner();
// Makes Dialog one that closing never ends the program (it is no main window).
void KeepProgramOnClose(QWidget* Dialog);
