/*
 * Keeps the run's latest index and writes it to gauge and list together, on a due frame or on
 * demand.
 */
#include "window/RunProgress.h"

#include "widgets/TJvFileListBox.h"

#include <QProgressBar>

RunProgress::RunProgress(QProgressBar &gauge, TJvFileListBox &list) : m_gauge(gauge), m_list(list) {}

RunProgress::~RunProgress()
{
    show();
}

void RunProgress::moveTo(int index)
{
    m_index = index;
    if (m_frames.due())
        show();
}

void RunProgress::show()
{
    // Still -1 when no file was reached.
    if (m_index < 0)
        return;
    m_gauge.setValue(m_index);
    m_list.setItemIndex(m_index);
    m_frames.shown();
}
