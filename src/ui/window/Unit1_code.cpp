// Replacement in the RTF code.
#include "window/Unit1.h"

#include "replace/CodeReplace.h"
#include "replace/CodeRun.h"
#include "lists/ReplacementList.h"
#include "window/RunGuard.h"
#include "window/RunProgress.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "messages/zt32_Dialogs.h"
#include "files/zt32_FILE.h"

#include <QProgressBar>
#include <QTabWidget>

#include <optional>

void TForm1::btn_Remplace_Code1Click()
{
    const QList<CodePair> pairs = codePairs(ValueListEditor2->Strings());
    if (pairs.isEmpty() || !viewFileForCommand(*Memo1))
        return;
    for (const CodePair &pair : pairs) {
        if (pair.search == pair.replacement) {
            DLG_Message(m_boxes, QStringLiteral("Les 2 chaines sont identiques"), MsgKind::Warning);
            return;
        }
        const QString text = Memo1->text();
        const QString search = resolvedCodeSearch(text, pair.search, m_boxes);
        if (!containsExactly(text, search)) {
            DLG_Warning(m_boxes, QStringLiteral("Occurence non trouv\u00e9e :\r\n\r\n") + search);
            continue;
        }
        const QString replaced = replaceAllExact(text, search, pair.replacement);
        // Refused before the view changes and the box says it is done.
        refuseUnwritableCodeText(replaced, Memo1->fileName());
        Memo1->setText(replaced);
        DLG_Info(m_boxes, QStringLiteral("1 Occurence remplac\u00e9e\r\n\r\n") + search
                              + QStringLiteral("\r\n\r\nPar\r\n\r\n") + pair.replacement);
        if (!writeView(*Memo1))
            return;
        RTF->loadFromFile(Memo1->fileName());
        if (DLG_Confirm(m_boxes, QStringLiteral("Voir le RTF ?"), MsgKind::Confirmation))
            PageControl1->setCurrentIndex(0);
    }
}

namespace {
// The start question of the all-files run, with the backup it offers. False: the run does not start.
bool askCodeRunStart(TForm1 &form, MessageBoxService &boxes, int files)
{
    const QString question = QStringLiteral("Attention vous allez traiter %1 Fichier(s)\r\n\r\n"
                                            "Voulez vous faire une sauvegarde avant de continuer ?")
                                 .arg(files);
    const MsgAnswer answer = DLG_MessageBox(boxes, question, MsgKind::Warning,
                                            MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Yes);
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer == MsgAnswer::No)
        return true;
    const QStringList failed = form.MakeBackup();
    if (failed.isEmpty())
        return true;
    // A run without the copies the user asked for goes ahead only on an explicit yes.
    const QString goOn = QStringLiteral("La sauvegarde de ces fichiers a \u00e9chou\u00e9 :\r\n\r\n")
                         + failed.join(QStringLiteral("\r\n"))
                         + QStringLiteral("\r\n\r\nVoulez vous continuer sans leur sauvegarde ?");
    return DLG_MessageBox(boxes, goOn, MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No)
           == MsgAnswer::Yes;
}
} // namespace

void TForm1::BTN_Remplace_CodeTOUSClick()
{
    if (JvFileListBox1->count() == 0) {
        DLG_Message(m_boxes, QStringLiteral("Pas de fichiers dans la  liste"), MsgKind::Warning);
        return;
    }
    if (ValueListEditor2->Strings().count() == 0) {
        DLG_Message(m_boxes, QStringLiteral("Pas d'occurence \u00e0 traiter"), MsgKind::Warning);
        return;
    }
    JvFileListBox1->setItemIndex(0);
    if (!askCodeRunStart(*this, m_boxes, JvFileListBox1->count()))
        return;

    const RunGuard guard(*this);
    StopRequested = false;
    int replaced = 0;
    const int files = JvFileListBox1->count();
    Gauge2->setRange(0, files);
    Gauge2->show();
    // The views are brought to their final state once, after the loop: the code
    // view shows the last file processed, the formatted view the last file written.
    std::optional<QString> text;
    QString lastFile;
    QByteArray lastBytes;
    QString lastWritten;
    auto showFinalViews = [&] {
        if (text)
            Memo1->showFileText(lastFile, *text, lastBytes);
        if (!lastWritten.isEmpty())
            RTF->loadFromFile(lastWritten);
    };
    bool stopped = false;
    try {
        RunProgress progress(*Gauge2, *JvFileListBox1);
        for (int i = 0; i < files && !stopped; ++i) {
            progress.moveTo(i);
            const QString file = JvFileListBox1->filePath(i);
            QByteArray bytes = readWholeFile(file);
            text = codeViewText(bytes);
            lastFile = file;
            lastBytes = bytes;
            processPendingMessages();
            const int applied = replaceCodePairs(*text, codePairs(ValueListEditor2->Strings()), m_boxes);
            if (applied > 0) {
                replaced += applied;
                bytes = codeViewBytes(*text, file);
                writeFileAtomically(file, bytes);
                lastBytes = bytes;
                lastWritten = file;
            }
            stopped = StopRequested;
        }
    } catch (const AppError &) {
        showFinalViews();
        throw;
    }
    showFinalViews();
    // A stopped run ends silently, its gauge left where it stood.
    if (stopped)
        return;
    DLG_Info(m_boxes, QString::number(replaced) + QStringLiteral(" fichier(s) trait\u00e9(s)"));
    PageControl1->setCurrentIndex(0);
    Gauge2->hide();
}
