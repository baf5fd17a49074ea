// Folder, file list, loading the views, opening, deleting, saving and backing up files.
#include "window/Unit1.h"

#include "files/Backup.h"
#include "files/zt32_FILE.h"
#include "journal/RecordedCommand.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

// Fills the file list from a folder and a mask, loads the selected file into both views, and
// carries out the commands that delete, save or back up files. A change of selection loads RTF and
// then Memo1 from the same path. Before a command writes, viewFileForCommand settles which file it
// works on, as view and list can differ. writeView then compares the view with the disk and saves
// through the recorded command it is given.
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
    // RTF loads first: if that throws, Memo1 is not loaded and may still hold another file. The
    // file name comparison in viewFileForCommand brings such a difference to light.
    const std::optional<QString> message = errorMessageOf([&] {
        RTF->loadFromFile(file);
        Memo1->loadFromFile(file);
    });
    if (message)
        INI_ShowMessage(m_boxes, Messages::FileLoadContext + *message);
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
    // Taken before the deletion, because the list is read again afterwards.
    const int index = JvFileListBox1->itemIndex();
    if (!DLG_Confirm(m_boxes, Messages::deleteFileQuestion(QFileInfo(file).fileName()), MsgKind::Confirmation))
        return;
    if (const std::optional<QString> message = errorMessageOf([&] { FILE_Recycle(file); }))
        DLG_Message(m_boxes, *message, MsgKind::Error);
    JvFileListBox1->reRead();
    // The same index now falls on the file that followed. With five files, deleting index 4 leaves
    // a count of 4, so index 3 is selected; an emptied list gives -1.
    JvFileListBox1->setItemIndex(index < JvFileListBox1->count() ? index : JvFileListBox1->count() - 1);
    JvFileListBox1Change();
}

void TForm1::RTF_SAVEExecute()
{
    if (Memo1->fileName().isEmpty())
        throw AppError(Messages::NothingSaved);
    if (!viewFileForCommand(*Memo1))
        return;
    // Read only now, since viewFileForCommand may have loaded the highlighted file into the view.
    const QString file = Memo1->fileName();
    runRecorded(DocumentCommand::save(), file, false, [&](RecordedCommand &command) {
        if (writeView(*Memo1, command))
            command.report().addWritten(file);
    });
}

// Returns whether a command may go on with this view. With b.rtf highlighted and a.rtf in the
// view, an unedited a.rtf is replaced by b.rtf without a question, while an edited one is kept and
// the user is asked.
bool TForm1::viewFileForCommand(TJvRichEdit &view)
{
    const QString highlighted = selectedFile();
    if (view.fileName() == highlighted || (view.fileName().isEmpty() && highlighted.isEmpty()))
        return true;
    if (!highlighted.isEmpty() && (!view.isModified() || view.fileName().isEmpty())) {
        JvFileListBox1Change();
        // The load reports its own errors and returns nothing, so the view's name tells whether it
        // succeeded.
        return view.fileName() == highlighted;
    }
    const QString highlightedName = highlighted.isEmpty() ? QString() : QFileInfo(highlighted).fileName();
    return DLG_Confirm(m_boxes, Messages::otherFileQuestion(highlightedName, QDir::toNativeSeparators(view.fileName())),
                       MsgKind::Confirmation);
}

// False means the user refused the write; callers must then not report the file as written.
bool TForm1::writeView(TJvRichEdit &view, RecordedCommand &command)
{
    QString question;
    if (!view.fileName().isEmpty()) {
        const QString file = QDir::toNativeSeparators(view.fileName());
        switch (view.diskState()) {
        case TJvRichEdit::DiskState::Same:
        case TJvRichEdit::DiskState::Unknown:
            break;
        case TJvRichEdit::DiskState::Changed:
            question = Messages::changedOnDiskQuestion(file);
            break;
        case TJvRichEdit::DiskState::Missing:
            question = Messages::missingOnDiskQuestion(file);
            break;
        }
    }
    if (!question.isEmpty()
        && DLG_MessageBox(m_boxes, question, MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No)
               != MsgAnswer::Yes)
        return false;
    // The view supplies path and bytes, but the command does the writing, so the change belongs to
    // its run.
    view.save([&command](const QString &path, const QByteArray &bytes) { command.writeDocument(path, bytes); });
    return true;
}

bool TForm1::MakeBackup()
{
    // Same folder and mask as the file list uses.
    const BackupOutcome outcome = backUpFolder(JvFileListBox1->folder(), Edit_MAsk->text());
    // One fault, one box: a folder that could not be made is said in the question itself.
    QString question;
    if (!outcome.folderMade)
        question = Messages::backupFolderNotMadeQuestion(outcome.folder);
    else if (!outcome.failed.isEmpty())
        question = Messages::backupFailedQuestion(outcome.failed);
    // A run without the copies the user asked for goes ahead only on an explicit yes.
    return question.isEmpty()
           || DLG_MessageBox(m_boxes, question, MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No)
                  == MsgAnswer::Yes;
}
