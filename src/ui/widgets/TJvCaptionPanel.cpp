/*
 * Stacks the caption label directly above an initially empty body widget, without margins or a
 * gap; the body takes the height that the caption leaves.
 */
#include "widgets/TJvCaptionPanel.h"

#include <QLabel>
#include <QVBoxLayout>

TJvCaptionPanel::TJvCaptionPanel(const QString &caption, QWidget *parent)
    : QFrame(parent), m_caption(new QLabel(caption, this)), m_body(new QWidget(this))
{
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setProperty("captionBar", true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addWidget(m_body, 1);
}
