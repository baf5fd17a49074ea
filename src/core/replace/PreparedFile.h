#pragma once
#include "replace/ApplyPairs.h"
#include "run/FileRun.h"

#include <QString>

// One file of an all-files run read, its list applied by the all-files rule (a row
// whose two texts are equal applied like any other), with the bytes that would
// replace it, before anything is written or shown. Preparing needs no window and no
// widget, and may run on any thread. Each list kind prepares its own (kinds/).
struct PreparedFile : RunFile
{
    PairsResult result;

    // The text the list applied to, as it reads once applied: where a preview's
    // occurrences stand (the code view's text, lines ending in CR LF, or the
    // formatted view's text, a paragraph break counting one).
    virtual QString textAfter() const = 0;
    // Frees, on the preparing thread, what only a view would show: the run writes the
    // file's new bytes and shows nothing.
    virtual void keepOnlyBytes() {}
};
