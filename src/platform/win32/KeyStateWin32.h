#pragma once
// The keyboard as Windows sees it, whichever window has the focus.

namespace platform::win32 {

// True while a Ctrl key and an Alt key are both held down, from GetAsyncKeyState: the state of
// the keys at the moment of the call, for the whole desktop. Cheap enough for the owner to poll
// every 200 ms.
bool ctrlAndAltHeld();

}  // namespace platform::win32
