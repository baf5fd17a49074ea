#pragma once
#include "widgets/ScreenFrames.h"

class QProgressBar;
class TJvFileListBox;

// Shows the file an all-files run is at: the gauge's value and the file list's
// highlight, at most once a screen frame; the last position is always shown when
// the object goes, however the run ends.
class RunProgress
{
public:
    RunProgress(QProgressBar &gauge, TJvFileListBox &list);
    ~RunProgress();
    RunProgress(const RunProgress &) = delete;
    RunProgress &operator=(const RunProgress &) = delete;

    void moveTo(int index);
    // Shows the position now, before the run waits for the user (a box).
    void show();

private:
    QProgressBar &m_gauge;
    TJvFileListBox &m_list;
    int m_index = -1;
    ScreenFrames m_frames;
};
