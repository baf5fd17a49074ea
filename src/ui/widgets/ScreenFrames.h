#pragma once
#include <QElapsedTimer>

// A loop over files moves on far more often than a screen can show, and painting
// every step (a progress bar repaints at once) would cost more than the loop
// itself: what it shows follows at most once a frame of 40 ms.
class ScreenFrames
{
public:
    // True when no frame was shown yet, or one was shown at least a frame ago.
    bool due() const { return !m_sinceShown.isValid() || m_sinceShown.elapsed() >= FrameMilliseconds; }
    // A frame was shown now.
    void shown() { m_sinceShown.restart(); }

private:
    static constexpr qint64 FrameMilliseconds = 40;
    QElapsedTimer m_sinceShown;
};
