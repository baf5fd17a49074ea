/*
 * Sizes the first pane by two rules, each off while its height is -1. A wanted height is applied
 * once, when the splitter is visible and tall enough, then dropped; a share is applied at each
 * resize until the handle is moved.
 */
#include "widgets/PanelSplitter.h"

PanelSplitter::PanelSplitter(QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setChildrenCollapsible(false);
    // Once dragged, the panes keep what the user gave them.
    connect(this, &QSplitter::splitterMoved, this, [this] { m_shareHeight = -1; });
}

void PanelSplitter::setFirstPaneShare(int height, int designedHeight, double share)
{
    m_shareHeight = height;
    m_shareDesignedHeight = designedHeight;
    m_share = share;
    applyShare();
}

void PanelSplitter::applyShare()
{
    if (m_shareHeight < 0 || count() < 2 || height() <= 0)
        return;
    // With 200 designed for 600 and a share of 0.5, a splitter of 700 gives 250 and one of 500
    // gives 150.
    const int wanted = m_shareHeight + qRound(m_share * (height() - m_shareDesignedHeight));
    const int first = qBound(widget(0)->minimumSizeHint().height(), wanted, height() - handleWidth());
    // setSizes() does not emit splitterMoved, so the share stays on.
    setSizes({first, height() - first - handleWidth()});
}

int PanelSplitter::firstPaneHeight() const
{
    // A height not yet applied is reported as if it were.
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
    applyShare();
}

void PanelSplitter::applyWantedHeight()
{
    // Only a splitter with room for the pane has been laid out for real.
    if (m_wantedHeight < 0 || !isVisible() || height() <= m_wantedHeight + handleWidth())
        return;
    setSizes({m_wantedHeight, height() - m_wantedHeight - handleWidth()});
    m_wantedHeight = -1;
}
