#pragma once
#include <QFrame>

class QLabel;
class QVBoxLayout;

// A panel with a caption bar above its content.
class TJvCaptionPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TJvCaptionPanel(const QString &caption, QWidget *parent = nullptr);
    QLabel *captionLabel() const { return m_caption; }
    QWidget *body() const { return m_body; }

private:
    QLabel *m_caption;
    QWidget *m_body;
};
