#pragma once
#include <QString>

// A file a command could not do, and why: the message the user reads.
struct FailedFile
{
    QString path;
    QString reason;

    bool operator==(const FailedFile &) const = default;
};
