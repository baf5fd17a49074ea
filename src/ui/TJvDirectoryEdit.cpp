/*
 * Combines a line edit and a browse button into one widget. Typed text, setText() and a folder
 * picked in the browser all end up in the line edit, which holds the path; its change signal is
 * passed on as the widget's own.
 */
#include "TJvDirectoryEdit.h"

#include "PlatformServices.h"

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
    // Focus given to the widget itself goes to the line edit, so the user can type at once.
    setFocusProxy(m_edit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);

    connect(m_edit, &QLineEdit::textChanged, this, &TJvDirectoryEdit::textChanged);
    connect(m_browse, &QToolButton::clicked, this, &TJvDirectoryEdit::browse);
}

QString TJvDirectoryEdit::text() const
{
    return m_edit->text();
}

void TJvDirectoryEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void TJvDirectoryEdit::browse()
{
    const QString folder = m_platform.browseFolder(window(), m_edit->text());
    // A cancelled browser returns an empty text, which must not wipe the folder already entered.
    if (!folder.isEmpty())
        m_edit->setText(folder);
}
