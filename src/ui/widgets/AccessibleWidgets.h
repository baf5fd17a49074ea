#pragma once

// What a screen reader is told about the window's own widgets, where Qt's default
// says too much or too little:
// - a box made of an editor and its buttons (folder box, both views) hands its
//   focus to the editor; the box itself no longer reports the focus as well, so
//   that one control at a time is focused;
// - a splitter handle is a separator, under its own name.
// Installed once for the whole application; later calls do nothing.
void installAccessibleWidgets();
