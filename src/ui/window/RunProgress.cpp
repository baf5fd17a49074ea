#include "window/RunProgress.h"

#include "widgets/TJvFileListBox.h"

#include <QProgressBar>

namespace {
constexpr qint64 frameMilliseconds = 40;
}

RunProgress::RunProgress(QProgressBar &gauge, TJvFileListBox &list) : m_gauge(gauge), m_list(list) {}

RunProgress::~RunProgress()
{
    show();
}

void RunProgress::moveTo(int index)
{
    m_index = index;
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= frameMilliseconds)
        show();
}

void RunProgress::show()
{
    if (m_index < 0)
        return;
    m_gauge.setValue(m_index);
    m_list.setItemIndex(m_index);
    m_sinceShown.restart();
}
