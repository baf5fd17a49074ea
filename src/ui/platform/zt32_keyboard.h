#pragma once

// Sends Ctrl together with a key to the control that has the keyboard focus, as
// if the user had typed it. The key is a Windows virtual-key code (0 to 255):
// letters and digits are translated; 0, or a code without a translation, sends
// Ctrl alone. The key strokes are queued, so the control receives them once the
// caller has returned to the event loop.
void KEY_SendCtrl(int key);
