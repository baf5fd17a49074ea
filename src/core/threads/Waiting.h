#pragma once
#include <QMutex>
#include <QWaitCondition>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// Waits on condition, mutex held: given back during the wait and taken again
// after, as QWaitCondition::wait does. Qt is not built for ThreadSanitizer, so in
// a build checked by it (scripts/tsan.sh) the wait says so itself; without the
// giving back it sees, every access the mutex orders would look like a race.
inline void waitOn(QWaitCondition &condition, QMutex &mutex)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_mutex_pre_unlock(&mutex, 0);
    __tsan_mutex_post_unlock(&mutex, 0);
#endif
    condition.wait(&mutex);
#if defined(__SANITIZE_THREAD__)
    __tsan_mutex_pre_lock(&mutex, 0);
    __tsan_mutex_post_lock(&mutex, 0, 0);
#endif
}
