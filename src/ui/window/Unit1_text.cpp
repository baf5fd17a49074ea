// Replacement in the formatted text.
#include "window/Unit1.h"

#include "lists/ReplacementList.h"
#include "window/RunGuard.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "replace/TextReplace.h"
#include "messages/zt32_Dialogs.h"
#include "widgets/zt32_RTF.h"

#include <QProgressBar>
#include <QTextDocument>

void TForm1::btn_rtf_1Click()
{
    if (JvFileListBox1->count() == 0) {
        DLG_Message(m_boxes, QStringLiteral("Pas de fichiers dans la  liste"), MsgKind::Warning);
        return;
    }
    if (ValueListEditor1->Strings().listText().isEmpty()) {
        DLG_Message(m_boxes, QStringLiteral("Pas d'occurence \u00e0 traiter"), MsgKind::Warning);
        return;
    }
    if (!viewFileForCommand(*RTF))
        return;
    bool identical = false;
    for (const TextPair &pair : pairsBeforeIdentical(textPairs(ValueListEditor1->Strings()), &identical))
        RTF_ReplaceAll(*RTF, pair.search, pair.replacement, FindOption::WholeWord);
    if (identical) {
        DLG_Message(m_boxes, QStringLiteral("Les 2 chaines sont identiques"), MsgKind::Warning);
        return;
    }
    writeView(*RTF);
}

// Replaces the text list in the formatted view, which holds one file just loaded.
// The containment test passes a pair exactly when the find would replace
// something; the count is that of the pairs that passed it.
static int replaceTextPairsInView(TJvRichEdit &view, const QList<TextPair> &pairs)
{
    int passed = 0;
    for (const TextPair &pair : pairs) {
        if (!replacementApplies(*view.document(), pair.search, FindOption::WholeWord))
            continue;
        RTF_ReplaceAll(view, pair.search, pair.replacement, FindOption::WholeWord);
        ++passed;
    }
    return passed;
}

void TForm1::btn_rtf_TousClick()
{
    const int files = JvFileListBox1->count();
    if (files > 0)
        JvFileListBox1->setItemIndex(0);
    const QString question = QStringLiteral("Attention vous allez traiter %1 Fichier(s)\r\n\r\nVoulez vous continuer ?")
                                 .arg(files);
    if (DLG_MessageBox(m_boxes, question, MsgKind::Confirmation, MsgButton::OK | MsgButton::Cancel, MsgButton::OK)
        != MsgAnswer::OK)
        return;

    const RunGuard guard(*this);
    StopRequested = false;
    int replaced = 0;
    Gauge1->setRange(0, files);
    Gauge1->show();
    for (int i = 0; i < files; ++i) {
        Gauge1->setValue(i);
        JvFileListBox1->setItemIndex(i);
        const QString file = selectedFile();
        RTF->loadFromFile(file);
        replaced += replaceTextPairsInView(*RTF, textPairs(ValueListEditor1->Strings()));
        RTF->save();
        DLG_Info(m_boxes, QString::number(replaced) + QStringLiteral(" fichier(s) trait\u00e9(s)"));
        processPendingMessages();
        if (StopRequested)
            return;
    }
    Gauge1->hide();
}
