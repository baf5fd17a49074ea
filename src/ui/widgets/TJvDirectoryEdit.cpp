/*
 * Joins a line edit, a folder completer and a browse button into one control that reports a folder
 * through a single signal. Enter, a completion choice, a browsed folder and a text set by program
 * all end in enter(), which remembers the text and emits. The event filter on the line edit adds
 * the case of leaving the box, and there compares the text with the remembered one first.
 */
#include "widgets/TJvDirectoryEdit.h"

#include "platform/PlatformServices.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TJvDirectoryEdit::TJvDirectoryEdit(PlatformServices &platform, QWidget *parent)
    : QWidget(parent), m_platform(platform), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("JvDirectoryEdit1Text"));
    m_edit->setAccessibleName(QStringLiteral("Dossier des modèles"));
    m_browse->setObjectName(QStringLiteral("JvDirectoryEdit1Browse"));
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setToolTip(QStringLiteral("Parcourir"));
    m_browse->setAccessibleName(QStringLiteral("Parcourir"));
    // Giving focus to the whole control puts the caret in the text box.
    setFocusProxy(m_edit);

    auto *folders = new QFileSystemModel(this);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QString());
    auto *completer = new QCompleter(folders, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_edit->setCompleter(completer);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);

    connect(m_edit, &QLineEdit::returnPressed, this, &TJvDirectoryEdit::enter);
    connect(completer, qOverload<const QString &>(&QCompleter::activated), this, [this] {
        m_entered.clear(); // a choice is taken even when it matches the text already taken
        enter();
    });
    m_edit->installEventFilter(this);
    connect(m_browse, &QToolButton::clicked, this, &TJvDirectoryEdit::browse);
}

QString TJvDirectoryEdit::text() const
{
    return m_edit->text();
}

void TJvDirectoryEdit::setText(const QString &text)
{
    // The signal follows even when the text is the same as before, so a caller's slot runs on each
    // call.
    m_edit->setText(text);
    enter();
}

void TJvDirectoryEdit::enter()
{
    // Stored before the signal goes out: if a slot moves the focus away, the focus-out finds the
    // text already taken and does not emit a second time.
    m_entered = m_edit->text();
    emit folderEntered();
}

bool TJvDirectoryEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box for another control ends the typing; a popup (the completion)
    // or another window taking the keyboard for a while does not.
    if (watched == m_edit && event->type() == QEvent::FocusOut && m_edit->text() != m_entered) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            enter();
    }
    // The event is only watched, not consumed, so the line edit still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void TJvDirectoryEdit::browse()
{
    // An empty result leaves both the text and the last folder taken as they were.
    const QString folder = m_platform.browseFolder(window(), m_edit->text());
    if (!folder.isEmpty())
        setText(folder);
}
