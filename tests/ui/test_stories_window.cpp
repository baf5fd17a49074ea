// Headers, footers, notes and text boxes in the window: the formatted view shows each
// beside the body, named; its search goes through them in reading order without
// crossing their edges; the open-file replacement and an edit in the view reach them
// and are written into their own groups; the preview and the report say where each
// occurrence stands and which rows found nothing.
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "preview/PreviewDialog.h"
#include "replace/StoryName.h"
#include "rtf/Stories.h"
#include "widgets/StoryTextEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using rtf::StoryKind;

// The letterhead holds the organisation's name, as our users' templates do.
const QByteArray Letter = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0"
                          "{\\header \\pard MUTUELLE DES \\'c9COLES\\par}"
                          "{\\footer \\pard Pied de la MUTUELLE\\par}"
                          "\\pard Cher client,\\par"
                          "\\pard Votre MUTUELLE vous remercie{\\super\\chftn}"
                          "{\\footnote\\pard\\plain{\\super\\chftn} La MUTUELLE nationale.}\\par}";

const QString School = QStringLiteral("MUTUELLE DES \u00c9COLES");

// The group that begins with opening in bytes, braces included; empty when there is none.
QByteArray groupOf(const QByteArray &bytes, const QByteArray &opening)
{
    const qsizetype start = bytes.indexOf(opening);
    if (start < 0)
        return {};
    int depth = 0;
    for (qsizetype at = start; at < bytes.size(); ++at) {
        if (bytes[at] == '\\') {
            ++at;
        } else if (bytes[at] == '{') {
            ++depth;
        } else if (bytes[at] == '}' && --depth == 0) {
            return bytes.mid(start, at - start + 1);
        }
    }
    return {};
}

StoryKind kindAtSelection(const TJvRichEdit &view)
{
    return rtf::storyAt(*view.document(), view.selStart()).kind;
}

PreviewDialog &previewOfText(TForm1 &form)
{
    form.btn_rtf_Apercu->click();
    PreviewDialog *dialog = form.previewDialog();
    if (!dialog || !QTest::qWaitFor([dialog] { return !dialog->isWorking(); }, 30000))
        qFatal("the preview did not end");
    return *dialog;
}

StoryTextEdit &editorOf(const TJvRichEdit &view)
{
    return *qobject_cast<StoryTextEdit *>(view.editor());
}

} // namespace

class StoriesWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void headerWordFoundReplacedAndNamed();
    void searchInReadingOrder();
    void editInAStoryIsWritten();
    void storiesNamedAndFillersHidden();
};

// A template with its organisation's name in the header: the search finds it there,
// the preview names "En-tête" and opens it there, "Remplacer dans le fichier ouvert"
// replaces it inside the header's group on disk, and the report says where, and which
// row found nothing.
void StoriesWindowTest::headerWordFoundReplacedAndNamed()
{
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("lettre.rtf"), Letter);
    TForm1 &form = fixture.open();

    form.Edit_RTF_search->setText(School);
    form.BTN_RTF_SEARCH->click();
    QCOMPARE(form.RTF->selText(), School);
    QCOMPARE(kindAtSelection(*form.RTF), StoryKind::Header);
    // Screen readers are told where the caret stands, the names being painted.
    QCOMPARE(form.RTF->editor()->accessibleDescription(), Messages::HeaderStory);
    form.Edit_RTF_search->setText(QStringLiteral("client"));
    form.BTN_RTF_SEARCH->click();
    QCOMPARE(form.RTF->editor()->accessibleDescription(), Messages::BodyStory);

    form.ValueListEditor1->Strings().replaceLines(
        {School + QStringLiteral("=MUTUELLE NATIONALE"), QStringLiteral("absent=x")});
    PreviewDialog &dialog = previewOfText(form);
    QTreeWidgetItem *occurrence = nullptr;
    for (QTreeWidgetItemIterator it(dialog.tree()); *it; ++it) {
        if ((*it)->text(0) == School)
            occurrence = *it;
    }
    QVERIFY(occurrence);
    QCOMPARE(occurrence->text(2), Messages::HeaderStory);
    const QString summary = dialog.findChild<QLabel *>(QStringLiteral("PreviewSummary"))->text();
    QVERIFY2(summary.contains(Messages::rowWithoutOccurrence(1, QStringLiteral("absent"))), qPrintable(summary));

    // Opened from the preview: selected inside the header.
    form.RTF->setSelStart(0);
    const QRect place = dialog.tree()->visualItemRect(occurrence);
    QTest::mouseClick(dialog.tree()->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(dialog.tree()->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(form.RTF->selText(), School);
    QCOMPARE(kindAtSelection(*form.RTF), StoryKind::Header);
    dialog.close();

    fixture.boxes.clear();
    form.btn_rtf_1->click();
    QCOMPARE(fixture.boxes.texts(), QStringList());
    const QByteArray written = fixture.readTemplate(QStringLiteral("lettre.rtf"));
    const QByteArray header = groupOf(written, "{\\header");
    QVERIFY2(header.contains("MUTUELLE NATIONALE"), written.constData());
    QVERIFY2(!written.contains("DES \\'c9COLES") && !written.contains("DES \\u201"), written.constData());
    QVERIFY2(groupOf(written, "{\\footer").contains("Pied de la MUTUELLE"), written.constData());

    const RunReport &report = *form.lastReport();
    QCOMPARE(report.written().constFirst().path, path);
    QCOMPARE(report.written().constFirst().rows.constFirst().places, (OccurrencePlaces{{Messages::HeaderStory, 1}}));
    QCOMPARE(report.rowsWithoutOccurrence().size(), 1);
    QCOMPARE(report.rowsWithoutOccurrence().constFirst().row, 1);
}

// Successive searches go through the header, the body, the footer and the note in
// the order the view shows them, then wrap to the header; a term that would run from
// one story into the next is found nowhere.
void StoriesWindowTest::searchInReadingOrder()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("lettre.rtf"), Letter);
    TForm1 &form = fixture.open();
    form.Edit_RTF_search->setText(QStringLiteral("mutuelle"));
    QList<StoryKind> kinds;
    QList<int> starts;
    for (int i = 0; i < 5; ++i) {
        form.BTN_RTF_SEARCH->click();
        QCOMPARE(form.RTF->selText(), QStringLiteral("MUTUELLE"));
        kinds.append(kindAtSelection(*form.RTF));
        starts.append(form.RTF->selStart());
    }
    QCOMPARE(kinds, (QList<StoryKind>{StoryKind::Header, StoryKind::Body, StoryKind::Footer, StoryKind::Footnote,
                                      StoryKind::Header}));
    QVERIFY(starts[0] < starts[1] && starts[1] < starts[2] && starts[2] < starts[3]);
    QCOMPARE(starts[4], starts[0]);
    QVERIFY(fixture.boxes.shown.isEmpty());

    const QString acrossTheEdge = QStringLiteral("\u00c9COLES\r\nCher");
    form.Edit_RTF_search->setText(acrossTheEdge);
    form.BTN_RTF_SEARCH->click();
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::notFound(acrossTheEdge)});
}

// Text typed into the footer and the note in the view is written into their own
// groups by the open-file replacement; the header nothing changed is written as read.
void StoriesWindowTest::editInAStoryIsWritten()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("lettre.rtf"), Letter);
    TForm1 &form = fixture.open();
    StoryTextEdit &editor = editorOf(*form.RTF);
    const QTextDocument &doc = *form.RTF->document();
    for (const auto &[kind, typed] : {std::pair{StoryKind::Footer, QStringLiteral(" page 1")},
                                      std::pair{StoryKind::Footnote, QStringLiteral(" Voir le site.")}}) {
        for (const QTextFrame *frame : rtf::storyFrames(doc)) {
            if (rtf::storyOf(*frame).kind == kind)
                form.RTF->setSelStart(frame->lastPosition());
        }
        QCOMPARE(kindAtSelection(*form.RTF), kind);
        QTest::keyClicks(&editor, typed);
    }
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("absent=x")});
    form.btn_rtf_1->click();

    const QByteArray written = fixture.readTemplate(QStringLiteral("lettre.rtf"));
    QVERIFY2(groupOf(written, "{\\footer").contains("Pied de la MUTUELLE page 1"), written.constData());
    QVERIFY2(groupOf(written, "{\\footnote").contains("La MUTUELLE nationale. Voir le site."), written.constData());
    QCOMPARE(groupOf(written, "{\\header"), QByteArray("{\\header \\pard MUTUELLE DES \\'c9COLES\\par}"));
}

// Each story is named on its frame, in reading order, the section only where the
// document has several; the empty blocks Qt keeps around the frames are hidden, and
// the caret, at the start or moved with the keys, never rests in one.
void StoriesWindowTest::storiesNamedAndFillersHidden()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), Letter);
    fixture.writeTemplate(QStringLiteral("b.rtf"),
                          "{\\rtf1\\ansi{\\headerf \\pard premi\\'e8re\\par}{\\header \\pard suite\\par}\\pard un"
                          " {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard zone\\par}}}\\par"
                          "\\sect{\\footer \\pard pied\\par}\\pard deux\\par}");
    fixture.writeTemplate(QStringLiteral("c.rtf"), "{\\rtf1\\ansi \\pard corps seul\\par}");
    TForm1 &form = fixture.open();
    StoryTextEdit &editor = editorOf(*form.RTF);
    const auto names = [&editor] {
        QStringList shown;
        for (const StoryTextEdit::StoryLabel &label : editor.storyLabels())
            shown.append(label.name);
        return shown;
    };
    QCOMPARE(names(), (QStringList{Messages::HeaderStory, Messages::FooterStory,
                                   Messages::storyName(Messages::FootnoteStory, 1, {}, 0)}));

    form.JvFileListBox1->setItemIndex(1);
    form.JvFileListBox1Change();
    QCOMPARE(names(), (QStringList{Messages::storyName(Messages::HeaderStory, 0, Messages::FirstPageStory, 1),
                                   Messages::storyName(Messages::HeaderStory, 0, {}, 1), Messages::TextBoxStory,
                                   Messages::storyName(Messages::FooterStory, 0, {}, 2)}));
    // Each name stands above its frame's text, and the next frame's name below it.
    const QList<StoryTextEdit::StoryLabel> labels = editor.storyLabels();
    const QTextDocument &doc = *form.RTF->document();
    const QList<const QTextFrame *> frames = rtf::storyFrames(doc);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QRectF text = doc.documentLayout()->blockBoundingRect(doc.findBlock(frames[i]->firstPosition()));
        QVERIFY(labels[i].band.bottom() <= text.top());
        if (i > 0)
            QVERIFY(labels[i].band.top() >= labels[i - 1].band.bottom());
    }

    const QList<QTextBlock> fillers = rtf::storyFillers(doc);
    QVERIFY(!fillers.isEmpty());
    for (const QTextBlock &filler : fillers)
        QVERIFY(!filler.isVisible());
    const auto caretBlockShown = [&form] { return form.RTF->document()->findBlock(form.RTF->selStart()).isVisible(); };
    QVERIFY(caretBlockShown());
    QCOMPARE(kindAtSelection(*form.RTF), StoryKind::HeaderFirst);
    form.RTF->SetFocus();
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&editor, Qt::Key_Right);
        QVERIFY2(caretBlockShown(), qPrintable(QString::number(form.RTF->selStart())));
    }
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(caretBlockShown());
    QCOMPARE(kindAtSelection(*form.RTF), StoryKind::Footer);
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(&editor, Qt::Key_Left);
        QVERIFY2(caretBlockShown(), qPrintable(QString::number(form.RTF->selStart())));
    }

    // A body alone: nothing named, on screen or to screen readers.
    form.JvFileListBox1->setItemIndex(2);
    form.JvFileListBox1Change();
    QCOMPARE(names(), QStringList());
    QCOMPARE(editor.accessibleDescription(), QString());
}

QTEST_MAIN(StoriesWindowTest)
#include "test_stories_window.moc"
