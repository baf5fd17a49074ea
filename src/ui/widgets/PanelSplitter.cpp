#include "widgets/PanelSplitter.h"

PanelSplitter::PanelSplitter(QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setChildrenCollapsible(false);
}

int PanelSplitter::firstPaneHeight() const
{
    return m_wantedHeight >= 0 ? m_wantedHeight : sizes().value(0);
}

void PanelSplitter::setFirstPaneHeight(int height)
{
    m_wantedHeight = height;
    applyWantedHeight();
}

void PanelSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    applyWantedHeight();
}

void PanelSplitter::applyWantedHeight()
{
    // Only a splitter with room for the pane has been laid out for real.
    if (m_wantedHeight < 0 || !isVisible() || height() <= m_wantedHeight + handleWidth())
        return;
    setSizes({m_wantedHeight, height() - m_wantedHeight - handleWidth()});
    m_wantedHeight = -1;
}
