#pragma once
#include <QElapsedTimer>

class QProgressBar;
class TJvFileListBox;

// Shows the file an all-files run is at: the gauge's value and the file list's
// highlight. A fast run moves on far more often than a screen can show, and
// painting every step would cost more than the run itself, so the widgets
// follow at most every 40 ms; the last position is always shown when the
// object goes, however the run ends.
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
    QElapsedTimer m_sinceShown;
};
