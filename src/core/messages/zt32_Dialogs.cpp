/*
 * Turns a text and a kind of box into a complete MessageBoxRequest and hands it to the caller's
 * service, whose answer decides the result. The short helpers funnel through DLG_MessageBox, which
 * derives title, default and escape buttons; showErrorReport fills its request itself. Nothing is
 * kept between calls.
 */
#include "messages/zt32_Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

QString applicationTitleFrom(const QString &executablePath)
{
    // "/opt/TOOL.v2.exe" gives "TOOL.v2.exe", then "TOOL", then "Tool"; a name starting with a dot
    // ends up empty.
    QString name = QFileInfo(executablePath).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    return applicationTitleFrom(QCoreApplication::applicationFilePath());
}

QString dialogTitle(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QStringLiteral("Avertissement");
    case MsgKind::Error:
        return QStringLiteral("Erreur");
    case MsgKind::Information:
        return QStringLiteral("Informations");
    case MsgKind::Confirmation:
        return QStringLiteral("Confirmer");
    // Plain has no title of its own and leaves the switch for the application title.
    case MsgKind::Plain:
        break;
    }
    return applicationTitle();
}

// The least committing button wins: Yes and No give No, OK and Cancel give Cancel.
static MsgButton escapeButtonFor(MsgButtons buttons)
{
    if (buttons.testFlag(MsgButton::Cancel))
        return MsgButton::Cancel;
    if (buttons.testFlag(MsgButton::No))
        return MsgButton::No;
    return MsgButton::OK;
}

MsgAnswer DLG_MessageBox(MessageBoxService &service, const QString &text, MsgKind kind, MsgButtons buttons,
                         std::optional<MsgButton> defaultButton)
{
    MessageBoxRequest request;
    request.text = text;
    request.kind = kind;
    request.title = dialogTitle(kind);
    request.buttons = buttons;
    // Without an explicit default, OK goes before Yes, so OK with Cancel defaults to OK while
    // Escape still cancels.
    request.defaultButton = defaultButton.value_or(buttons.testFlag(MsgButton::OK) ? MsgButton::OK : MsgButton::Yes);
    request.escapeButton = escapeButtonFor(buttons);
    return service.show(request);
}

void DLG_Warning(MessageBoxService &service, const QString &text)
{
    DLG_MessageBox(service, text, MsgKind::Warning, MsgButton::OK);
}

bool DLG_Message(MessageBoxService &service, const QString &text, MsgKind kind)
{
    DLG_MessageBox(service, text, kind, MsgButton::OK);
    // The answer is ignored: the result is true however the box was closed.
    return true;
}

bool DLG_Confirm(MessageBoxService &service, const QString &text, MsgKind kind)
{
    return DLG_MessageBox(service, text, kind, MsgButton::OK | MsgButton::Cancel) == MsgButton::OK;
}

void DLG_Info(MessageBoxService &service, const QString &text)
{
    DLG_MessageBox(service, text, MsgKind::Information, MsgButton::OK);
}

void INI_ShowMessage(MessageBoxService &service, const QString &text)
{
    DLG_MessageBox(service, text, MsgKind::Plain, MsgButton::OK);
}

QString errorReportText(const QString &message)
{
    // Compares character codes: letters, digits and "?" lie above "." and gain a full stop, while
    // ".", "!" and ")" do not. The empty test must come first, as back() needs a character.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void showErrorReport(MessageBoxService &service, const QString &message)
{
    MessageBoxRequest request;
    request.text = errorReportText(message);
    request.kind = MsgKind::Error;
    // Set directly because dialogTitle would give "Erreur" for this kind.
    request.title = applicationTitle();
    request.errorIcon = true;
    request.buttons = MsgButton::OK;
    request.defaultButton = MsgButton::OK;
    request.escapeButton = MsgButton::OK;
    service.show(request);
}
