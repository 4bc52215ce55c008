#pragma once
// How TApplication::HandleMessage waits. Private to vcl/.
//
// The real wait is the message loop's own: handle what is queued, sleep until more
// arrives. The driven clock (clock.cpp) puts its own wait in place while a test drives
// it, so that the real path carries no check for it.

// One step of a waiting loop.
using TMessageWait = void (*)();
// Wait replaces the real wait; nullptr puts the real one back.
void SetMessageWait(TMessageWait Wait);
