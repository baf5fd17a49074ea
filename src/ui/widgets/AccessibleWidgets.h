#pragma once

// What a screen reader is told about the window's own widgets, where Qt's default
// says too much or too little:
// - a widget that hands its focus to another (the folder box to its text, a view
//   to its editor, the tabs to their bar, a text view's viewport to the view) no
//   longer reports the focus as well, so that one control at a time is focused;
// - a splitter handle is a separator, under its own name.
// Installed once for the whole application; later calls do nothing.
void installAccessibleWidgets();
