// Folder, file list, loading the views, opening, deleting, saving and backing up files.
#include "window/Unit1.h"

#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "files/zt32_DIR.h"
#include "messages/zt32_Dialogs.h"
#include "files/zt32_FILE.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

QString TForm1::selectedFile() const
{
    return JvFileListBox1->fileName();
}

void TForm1::JvDirectoryEdit1Change()
{
    const QString folder = JvDirectoryEdit1->text();
    if (folder.isEmpty())
        return;
    JvFileListBox1->setFolder(folder);
}

void TForm1::Edit_MAskChange()
{
    JvFileListBox1->setMask(Edit_MAsk->text());
}

void TForm1::JvFileListBox1Change()
{
    const QString file = selectedFile();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        RTF->loadFromFile(file);
        Memo1->loadFromFile(file);
    } catch (const AppError &error) {
        INI_ShowMessage(m_boxes, QStringLiteral("JvFileListBox1Change\r\n") + error.message());
    }
}

void TForm1::JvFileListBox1DblClick()
{
    const QString file = selectedFile();
    if (!file.isEmpty())
        INI_ShellOpen(file);
}

void TForm1::Ouvrirledossierdetravail1Click()
{
    INI_ShellOpen(JvFileListBox1->folder());
}

void TForm1::Supprimercefichier1Click()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    const int index = JvFileListBox1->itemIndex();
    if (!DLG_Confirm(m_boxes, QStringLiteral("Supprimer ce fihcier ?\r\n\r\n") + QFileInfo(file).fileName(),
                     MsgKind::Confirmation))
        return;
    FILE_Recycle(file, m_boxes);
    JvFileListBox1->reRead();
    JvFileListBox1->setItemIndex(index < JvFileListBox1->count() ? index : JvFileListBox1->count() - 1);
    JvFileListBox1Change();
}

void TForm1::RTF_SAVEExecute()
{
    if (Memo1->fileName().isEmpty())
        throw AppError(QStringLiteral("Aucun fichier sélectionné : rien n'a été enregistré"));
    if (viewFileForCommand(*Memo1))
        writeView(*Memo1);
}

bool TForm1::viewFileForCommand(TJvRichEdit &view)
{
    const QString highlighted = selectedFile();
    if (view.fileName() == highlighted || (view.fileName().isEmpty() && highlighted.isEmpty()))
        return true;
    if (!highlighted.isEmpty() && (!view.isModified() || view.fileName().isEmpty())) {
        JvFileListBox1Change();
        return view.fileName() == highlighted;
    }
    const QString which = highlighted.isEmpty()
                              ? QStringLiteral("Aucun fichier n'est sélectionné dans la liste.")
                              : QStringLiteral("Le fichier sélectionné dans la liste, \"%1\", n'est pas celui qui est affiché.")
                                    .arg(QFileInfo(highlighted).fileName());
    return DLG_Confirm(m_boxes,
                       which + QStringLiteral("\r\n\r\nLa commande s'applique au fichier affiché :\r\n\r\n%1\r\n\r\nContinuer ?")
                                   .arg(QDir::toNativeSeparators(view.fileName())),
                       MsgKind::Confirmation);
}

bool TForm1::writeView(TJvRichEdit &view)
{
    QString question;
    if (!view.fileName().isEmpty()) {
        const QString file = QDir::toNativeSeparators(view.fileName());
        switch (view.diskState()) {
        case TJvRichEdit::DiskState::Same:
        case TJvRichEdit::DiskState::Unknown:
            break;
        case TJvRichEdit::DiskState::Changed:
            question = QStringLiteral("Le fichier \"%1\" a été modifié sur le disque depuis son chargement.\r\n\r\n"
                                      "L'écraser avec le contenu affiché ?")
                           .arg(file);
            break;
        case TJvRichEdit::DiskState::Missing:
            question = QStringLiteral("Le fichier \"%1\" n'existe plus sur le disque.\r\n\r\n"
                                      "L'enregistrer de nouveau avec le contenu affiché ?")
                           .arg(file);
            break;
        }
    }
    if (!question.isEmpty()
        && DLG_MessageBox(m_boxes, question, MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No)
               != MsgAnswer::Yes)
        return false;
    view.save();
    return true;
}

QStringList TForm1::MakeBackup()
{
    const QString folder = JvFileListBox1->folder();
    const QString backup = backupFolderFor(folder);
    DIR_Force(backup, m_boxes);
    return FILE_CopyMask(Edit_MAsk->text(), folder, backup).failed;
}
