#pragma once
#include <QFlags>
#include <QString>
#include <optional>

// Message boxes of the tool. Every box goes through one MessageBoxService so that
// tests can script the answers and read the texts shown.

enum class MsgKind { Warning, Error, Information, Confirmation, Plain };

enum class MsgButton { Yes = 0x1, No = 0x2, OK = 0x4, Cancel = 0x8 };
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// Which button closed the box; the close box answers Cancel.
using MsgAnswer = MsgButton;

// One box as the service is asked to show it, fully resolved: title, buttons in
// display order, default and cancel buttons.
struct MessageBoxRequest
{
    QString text;
    MsgKind kind = MsgKind::Plain;
    QString title;
    bool errorIcon = false; // the default error report: error icon, application title
    MsgButtons buttons;
    MsgButton defaultButton = MsgButton::OK;
    MsgButton escapeButton = MsgButton::OK;
};

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the button that closed it.
    virtual MsgAnswer show(const MessageBoxRequest &request) = 0;
};

// The application's title: the executable's file name, without folder and without
// anything from its first "." on, every character after the first in lower case.
QString applicationTitle();
QString applicationTitleFrom(const QString &executablePath);

// Title of a kind of box, in French.
QString dialogTitle(MsgKind kind);

// The general message box: fills in title, default and cancel buttons by the rules.
MsgAnswer DLG_MessageBox(MessageBoxService &service, const QString &text, MsgKind kind, MsgButtons buttons,
                         std::optional<MsgButton> defaultButton = std::nullopt);

void DLG_Warning(MessageBoxService &service, const QString &text);
bool DLG_Message(MessageBoxService &service, const QString &text, MsgKind kind);
bool DLG_Confirm(MessageBoxService &service, const QString &text, MsgKind kind);
void DLG_Info(MessageBoxService &service, const QString &text);
void INI_ShowMessage(MessageBoxService &service, const QString &text);

// The default error report for an error no handler caught.
QString errorReportText(const QString &message);
void showErrorReport(MessageBoxService &service, const QString &message);
