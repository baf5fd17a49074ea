#pragma once
#include <QString>

// A run's hold on its folder: one run at a time replaces a folder's documents,
// whichever program runs it (a window, the command line, another user's). The hold
// is the system's lock on the folder itself: it ends with the object, or with its
// program however that ends, and leaves nothing on disk.
class FolderLock
{
public:
    // Takes the folder. Throws AppError naming the program that holds it (its name,
    // process and user, as far as the system tells them) when another run does.
    // A folder that cannot be locked at all (a file system without locks) is run
    // without the hold.
    explicit FolderLock(const QString &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd = -1;
};
