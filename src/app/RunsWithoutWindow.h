#pragma once
#include <QStringList>

struct CommandLine;

// The runs without a window: --run (an all-files run over a folder, or its preview),
// --undo (the last run, or the one --history numbers N) and --history.

// True when the arguments ask for one of them: the program then starts no window.
bool asksForRunWithoutWindow(const QStringList &arguments);

// Does what line asks and gives the exit code: 0 done, 1 stopped on an error (the
// message on the error output), 2 a command line that does not hold together.
// Needs a QGuiApplication (a text run lays out documents); never opens a window.
int runWithoutWindow(const CommandLine &line);
