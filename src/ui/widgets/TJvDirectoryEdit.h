#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;
class PlatformServices;

// A folder box with a browse button that opens the folder browser, and a completion
// of folder names. The folder is taken when the typing ends (Enter, leaving the box,
// a choice in the completion), when the browser chooses one, and when the program
// sets the text: never on a half-typed path.
class TJvDirectoryEdit : public QWidget
{
    Q_OBJECT

public:
    TJvDirectoryEdit(PlatformServices &platform, QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_browse; }
    // The folder browser, as the browse button opens it; a folder chosen is taken.
    void browse();

signals:
    // The box holds a folder to take.
    void folderEntered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter();

    PlatformServices &m_platform;
    QLineEdit *m_edit;
    QToolButton *m_browse;
    // The text last handed on, so that leaving the box unchanged takes nothing again.
    QString m_entered;
};
