#pragma once
#include <QTextEdit>

// The formatted view's editor: the body with its stories (headers, footers, notes,
// text boxes) in reading order, each on a greyed frame that names what it is. The
// names are painted, not text: the find and the replacement never see them. The empty
// blocks Qt keeps around the frames are hidden, and the caret never rests in one.
// Screen readers, which do not see the painted names, are told the caret's story in
// the editor's accessible description (none in a document without stories).
class StoryTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit StoryTextEdit(QWidget *parent = nullptr);

    // Shows doc (the editor takes it as QTextEdit::setDocument does).
    void showDocument(QTextDocument *doc);

    // Each story's name and the band of the document's layout where it is written, in
    // reading order.
    struct StoryLabel
    {
        QString name;
        QRectF band;
    };
    QList<StoryLabel> storyLabels() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void keepCaretOnText();
    void tellStoryAtCaret();

    int m_lastPosition = 0;
};
