#pragma once

class QWidget;

// Keeps a window with its frame within the work area of its screen: a window larger
// than the work area shrinks to it (down to what its content needs at the least) and
// moves onto it. A window that fits stays where it is. At a large scale factor on a small screen, a window or dialog of the
// designed size would otherwise open larger than the screen, its buttons out of reach.
void fitToWorkArea(QWidget &window);
