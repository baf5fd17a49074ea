#pragma once

class QApplication;
class MessageBoxService;

// Applies the "Metropolis UI Blue" style sheet carried as a resource. When it
// cannot be loaded, an error box with one close button says so and the
// application keeps the system's look.
bool applyVisualStyle(QApplication &app, MessageBoxService &boxes);
