// Folder, file list, loading the views, opening, deleting, saving and backing up files.
#include "Unit1.h"

#include "TJvDirectoryEdit.h"
#include "TJvFileListBox.h"
#include "TJvRichEdit.h"
#include "zt32_DIR.h"
#include "zt32_Dialogs.h"
#include "zt32_FILE.h"

#include <QFileInfo>
#include <QLineEdit>

QString TForm1::selectedFile() const
{
    return JvFileListBox1->fileName();
}

// An emptied box leaves the file list on its previous folder.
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
    // The file may have vanished from the disk since it was listed.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Both views load the same file. When the first load throws, the second is skipped and Memo1
    // keeps its content.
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
    // Taken before the list is read again, so the selection can stay at the same place.
    const int index = JvFileListBox1->itemIndex();
    if (!DLG_Confirm(m_boxes, QStringLiteral("Supprimer ce fihcier ?\r\n\r\n") + QFileInfo(file).fileName(),
                     MsgKind::Confirmation))
        return;
    FILE_Recycle(file, m_boxes);
    JvFileListBox1->reRead();
    // With 5 files and the last one deleted, index 4 is past the new count of 4, so index 3 is
    // chosen. An emptied list gives -1, no selection.
    JvFileListBox1->setItemIndex(index < JvFileListBox1->count() ? index : JvFileListBox1->count() - 1);
    JvFileListBox1Change();
}

// Writes the content of Memo1, not that of RTF, over the selected file. Without a selection it
// throws, so the caller can't take the save as done.
void TForm1::RTF_SAVEExecute()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        throw AppError(QStringLiteral("Aucun fichier sélectionné : rien n'a été enregistré"));
    Memo1->saveToFile(file);
}

// Copies the files that match the current mask, and returns those that could not be copied.
QStringList TForm1::MakeBackup()
{
    const QString folder = JvFileListBox1->folder();
    const QString backup = backupFolderFor(folder);
    DIR_Force(backup, m_boxes);
    return FILE_CopyMask(Edit_MAsk->text(), folder, backup).failed;
}
