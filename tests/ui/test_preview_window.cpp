// The preview in the window: what it lists equals what the run then does on the same
// folder, it writes nothing, it stops after the file in progress when asked, and an
// occurrence it lists opens in both views, selected.
#include "PreviewLetters.h"
#include "TestSupport.h"
#include "errors/AppError.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "preview/PreviewDialog.h"
#include "preview/PreviewJob.h"
#include "replace/RichTextFind.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

namespace {

const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));

struct Snapshot
{
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const Snapshot &) const = default;
};

// Every template's bytes and time stamp, by name.
QMap<QString, Snapshot> snapshot(const WindowFixture &fixture)
{
    QMap<QString, Snapshot> files;
    const QDir folder(fixture.templateFolder());
    for (const QString &name : folder.entryList(QDir::Files))
        files.insert(name, {fixture.readTemplate(name), QFileInfo(folder.filePath(name)).lastModified()});
    return files;
}

// Letters dated far back, so that a write shows in their time stamps.
void writeLetters(const WindowFixture &fixture, const QList<std::pair<const char *, QByteArray>> &letters)
{
    for (const auto &[name, bytes] : letters) {
        QFile file(fixture.writeTemplate(QLatin1String(name), bytes));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
}

// The window on the letters, the list of one tab filled in.
TForm1 &openOnLetters(WindowFixture &fixture, bool code)
{
    writeLetters(fixture, PreviewLetters);
    TForm1 &form = fixture.open();
    (code ? form.ValueListEditor2 : form.ValueListEditor1)
        ->Strings()
        .replaceLines(code ? PreviewCodeLines : PreviewTextLines);
    return form;
}

// Starts the preview of a tab's list with its button and waits for its end.
PreviewDialog &preview(TForm1 &form, bool code)
{
    (code ? form.btn_Code_Apercu : form.btn_rtf_Apercu)->click();
    PreviewDialog *dialog = form.previewDialog();
    if (!dialog)
        qFatal("no preview dialog");
    if (!QTest::qWaitFor([dialog] { return !dialog->isWorking(); }, 30000))
        qFatal("the preview did not end");
    return *dialog;
}

QString summaryOf(const PreviewDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("PreviewSummary"))->text();
}

// The occurrence items of the tree, in order.
QList<QTreeWidgetItem *> occurrenceItems(const QTreeWidget &tree)
{
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        if ((*it)->parent() && (*it)->parent()->parent())
            items.append(*it);
    }
    return items;
}

// The text a file holds as the given list sees it: the code view's text or the formatted text.
QString textOf(const QString &path, bool code)
{
    return (code ? codeListKind() : textListKind()).prepare(path, {}, QFont())->textAfter();
}

QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(u'\r', u'|');
}

} // namespace

class PreviewWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void previewEqualsRun_data();
    void previewEqualsRun();
    void stopEndsAfterTheFileInProgress();
    void anErrorEndingTheWorkIsHandedOver();
    void aFileTheRunWouldStopAtIsNamed();
    void refusedWithoutFilesOrRows_data();
    void refusedWithoutFilesOrRows();
    void menuPreviewsTheCurrentTab();
    void openingSelectsTheOccurrence_data();
    void openingSelectsTheOccurrence();
    void openingAsksBeforeDroppingEdits();
    void openingAFileChangedSince();
    void summaryFitsItsText_data();
    void summaryFitsItsText();
};

void PreviewWindowTest::previewEqualsRun_data()
{
    QTest::addColumn<bool>("code");
    QTest::newRow("code list") << true;
    QTest::newRow("text list") << false;
}

// The preview, which writes nothing, then the run over the same folder: file by file the
// rows it counts, the final count, the files it writes, and every occurrence's text
// after replacement found in the file the run wrote.
void PreviewWindowTest::previewEqualsRun()
{
    QFETCH(bool, code);
    WindowFixture fixture;
    TForm1 &form = openOnLetters(fixture, code);
    fixture.boxes.clear();
    const QMap<QString, Snapshot> before = snapshot(fixture);

    PreviewDialog &dialog = preview(form, code);
    QVERIFY(dialog.isVisible());
    QCOMPARE(snapshot(fixture), before);
    QVERIFY(fixture.boxes.shown.isEmpty());
    const RunPreview result = dialog.result();
    QVERIFY(!result.cancelled);
    QVERIFY(result.failed.isEmpty());
    QCOMPARE(result.filesSeen, qsizetype(PreviewLetters.size()));

    // The tree lists the files to change with their counts, the others only in the summary.
    QTreeWidget &tree = *dialog.tree();
    QCOMPARE(tree.topLevelItemCount(), int(result.changed.size()));
    QMap<QString, int> rowsByFile;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const FilePreview &file = result.changed.at(i);
        QCOMPARE(tree.topLevelItem(i)->text(0), QFileInfo(file.path).fileName());
        QCOMPARE(tree.topLevelItem(i)->text(1), QString::number(file.occurrences()));
        QCOMPARE(tree.topLevelItem(i)->childCount(), file.appliedRows());
        rowsByFile.insert(QFileInfo(file.path).fileName(), file.appliedRows());
    }
    QCOMPARE(rowsByFile.keys(), (QStringList{"a.rtf", "b.rtf", "d.rtf"}));
    QCOMPARE(result.unchangedFiles, 1);
    QVERIFY(summaryOf(dialog).contains(QStringLiteral("1 fichier(s) sans remplacement.")));
    QVERIFY(summaryOf(dialog).contains(Messages::filesProcessed(result.count())));

    // The run: the code list writes the files it changes, the text list every file with
    // a box after each giving the count so far.
    if (code) {
        fixture.boxes.answer(MsgButton::No); // no backup
        form.BTN_Remplace_CodeTOUS->click();
        QCOMPARE(fixture.boxes.texts().constLast(), Messages::filesProcessed(result.count()));
    } else {
        form.btn_rtf_Tous->click();
        const QStringList texts = fixture.boxes.texts().mid(1);
        QCOMPARE(texts.size(), PreviewLetters.size());
        int countSoFar = 0;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            countSoFar += rowsByFile.value(QLatin1String(PreviewLetters.at(i).first));
            QCOMPARE(texts.at(i), Messages::filesProcessed(countSoFar));
        }
    }
    const QMap<QString, Snapshot> after = snapshot(fixture);
    for (const auto &[name, bytes] : PreviewLetters) {
        const bool written = after.value(QLatin1String(name)).modified > longAgo.addDays(1);
        QCOMPARE(written, !code || rowsByFile.contains(QLatin1String(name)));
    }
    for (const FilePreview &file : result.changed) {
        const QString name = QFileInfo(file.path).fileName();
        const QString written = oneLine(textOf(file.path, code));
        for (const PreviewRow &row : file.rows) {
            QCOMPARE(row.listed.size(), qsizetype(row.occurrences));
            for (const PreviewOccurrence &occurrence : row.listed)
                QVERIFY2(written.contains(oneLine(occurrence.before + occurrence.replacement + occurrence.after)),
                         qPrintable(name + u' ' + occurrence.replacement));
        }
    }
}

// The stop button ends the preview after the file in progress, a few files at most
// past the progress shown (the preview runs a little ahead); nothing is written.
void PreviewWindowTest::stopEndsAfterTheFileInProgress()
{
    WindowFixture fixture;
    const int files = 40;
    QList<std::pair<QByteArray, QByteArray>> named;
    for (int i = 1; i <= files; ++i)
        named.append({QByteArray::number(i) + ".rtf", PreviewLetters.at(0).second});
    QList<std::pair<const char *, QByteArray>> letters;
    for (const auto &[name, bytes] : named)
        letters.append({name.constData(), bytes});
    writeLetters(fixture, letters);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines(PreviewCodeLines);
    const QMap<QString, Snapshot> before = snapshot(fixture);

    form.btn_Code_Apercu->click();
    PreviewDialog &dialog = *form.previewDialog();
    QVERIFY(dialog.isWorking());
    QVERIFY(dialog.stopButton()->isVisible());
    QList<qsizetype> progress;
    QList<int> listed; // the files the tree lists at each report: every letter changes
    connect(&dialog, &PreviewDialog::progressed, &dialog, [&](qsizetype seen) {
        progress.append(seen);
        listed.append(dialog.tree()->topLevelItemCount());
        if (seen == 2)
            QTest::mouseClick(dialog.stopButton(), Qt::LeftButton);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isWorking(), 30000);

    QCOMPARE(progress.mid(0, 2), (QList<qsizetype>{1, 2}));
    QCOMPARE(listed.mid(0, 2), (QList<int>{1, 2}));
    const qsizetype seen = dialog.result().filesSeen;
    QVERIFY2(seen >= 2 && seen < files, qPrintable(QString::number(seen)));
    QVERIFY(dialog.result().cancelled);
    QCOMPARE(dialog.tree()->topLevelItemCount(), seen);
    QVERIFY(summaryOf(dialog).contains(
        QStringLiteral("arr\u00eat\u00e9 apr\u00e8s %1 fichier(s) sur %2").arg(seen).arg(files)));
    QVERIFY(!dialog.stopButton()->isVisible());
    QCOMPARE(snapshot(fixture), before);
}

// An error that ends the work on its thread reaches the window as a message.
void PreviewWindowTest::anErrorEndingTheWorkIsHandedOver()
{
    PreviewJob job([](const PreviewProgress &progress) -> RunPreview {
        RunPreview soFar;
        soFar.filesSeen = 1;
        progress(soFar);
        throw AppError(QStringLiteral("Disque illisible"));
    });
    QList<qsizetype> progress;
    QStringList errors;
    connect(&job, &PreviewJob::progressed, &job, [&](qsizetype seen) { progress.append(seen); });
    connect(&job, &PreviewJob::finished, &job, [&](const RunPreview &, const QString &error) { errors.append(error); });
    job.start();
    QVERIFY(job.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!job.isRunning(), 30000);
    QCOMPARE(progress, QList<qsizetype>{1});
    QCOMPARE(errors, QStringList{QStringLiteral("Disque illisible")});
}

// A file the run would stop at is listed with the run's reason, and the summary says
// where the run would stop instead of a count it would not reach.
void PreviewWindowTest::aFileTheRunWouldStopAtIsNamed()
{
    WindowFixture fixture;
    writeLetters(fixture, PreviewLetters);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("Times=\u4e2d"), QStringLiteral("client=patient")});
    PreviewDialog &dialog = preview(form, true);

    QCOMPARE(dialog.result().failed.size(), 1);
    QTreeWidgetItem *failed = dialog.tree()->findItems(QStringLiteral("b.rtf"), Qt::MatchExactly).value(0);
    QVERIFY(failed);
    QCOMPARE(failed->childCount(), 0);
    QVERIFY(failed->text(3).contains(dialog.result().failed.constFirst().reason.section(u'\n', 0, 0)));
    const QString summary = summaryOf(dialog);
    QVERIFY2(summary.contains(QStringLiteral("s'arr\u00eaterait au fichier \u00ab b.rtf \u00bb")), qPrintable(summary));
    QVERIFY(!summary.contains(QStringLiteral("annoncera")));
}

void PreviewWindowTest::refusedWithoutFilesOrRows_data()
{
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<QString>("box");
    QTest::newRow("no files") << false << Messages::NoFilesInList;
    QTest::newRow("no rows") << true << Messages::NoPairsToProcess;
}

void PreviewWindowTest::refusedWithoutFilesOrRows()
{
    QFETCH(bool, withFiles);
    QFETCH(QString, box);
    WindowFixture fixture;
    if (withFiles)
        writeLetters(fixture, PreviewLetters);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines(withFiles ? QStringList() : PreviewCodeLines);
    fixture.boxes.clear();
    form.btn_Code_Apercu->click();
    QCOMPARE(fixture.boxes.texts(), QStringList{box});
    QVERIFY(!form.previewDialog());
}

// The menu command previews the list of the tab shown; every control of the dialog
// that takes the focus has a name for screen readers.
void PreviewWindowTest::menuPreviewsTheCurrentTab()
{
    WindowFixture fixture;
    writeLetters(fixture, PreviewLetters);
    TForm1 &form = fixture.open();
    form.ValueListEditor1->Strings().replaceLines(PreviewTextLines);
    form.ValueListEditor2->Strings().replaceLines(PreviewCodeLines);
    QAction *command = form.Aperudesremplacements1;
    QCOMPARE(command->text(), QStringLiteral("&Aper\u00e7u des remplacements"));
    QVERIFY(form.menuBar()->actions().at(1)->menu()->actions().contains(command));

    for (const bool code : {true, false}) {
        form.PageControl1->setCurrentIndex(code ? 1 : 0);
        command->trigger();
        PreviewDialog &dialog = *form.previewDialog();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isWorking(), 30000);
        const QString heading = dialog.findChild<QLabel *>(QStringLiteral("PreviewHeading"))->text();
        QVERIFY2(heading.contains(code ? QStringLiteral("CODE") : QStringLiteral("RTF")), qPrintable(heading));
        const FilePreview &first = dialog.result().changed.constFirst();
        QCOMPARE(first.rows.constFirst().search, code ? QStringLiteral("Arial") : QStringLiteral("client"));
    }

    PreviewDialog &dialog = *form.previewDialog();
    QVERIFY(!dialog.accessibleName().isEmpty());
    // A label is read by its text; a view's viewport by its view's name.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&dialog))
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY2(!widget->accessibleName().isEmpty() || (label && !label->text().isEmpty())
                     || qobject_cast<QAbstractScrollArea *>(widget->parent()),
                 widget->metaObject()->className());
    }
    for (QWidget *button : {static_cast<QWidget *>(form.btn_rtf_Apercu), static_cast<QWidget *>(form.btn_Code_Apercu)})
        QVERIFY(!button->accessibleName().isEmpty());
}

void PreviewWindowTest::openingSelectsTheOccurrence_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("occurrence"); // among the file's occurrence items
    QTest::addColumn<bool>("withEnter");
    QTest::addColumn<QString>("selected");

    QTest::newRow("code, double click") << true << "d.rtf" << 2 << false << "client";
    QTest::newRow("code, wildcard resolved") << true << "b.rtf" << 0 << false << "{\\author Marie Curie}";
    QTest::newRow("text over a paragraph break, double click") << false << "a.rtf" << 1 << false << "fin\rd\u00e9but";
    QTest::newRow("text, Enter") << false << "b.rtf" << 0 << true << "nom";
}

// Activating an occurrence opens its file in both views, as a click in the file list
// does, and selects the occurrence in the view of its list.
void PreviewWindowTest::openingSelectsTheOccurrence()
{
    QFETCH(bool, code);
    QFETCH(QString, file);
    QFETCH(int, occurrence);
    QFETCH(bool, withEnter);
    QFETCH(QString, selected);

    WindowFixture fixture;
    TForm1 &form = openOnLetters(fixture, code);
    form.JvFileListBox1->setItemIndex(2); // c.rtf, nothing to change there
    form.JvFileListBox1Change();
    form.PageControl1->setCurrentIndex(code ? 0 : 1);
    PreviewDialog &dialog = preview(form, code);
    QTreeWidget &tree = *dialog.tree();

    QTreeWidgetItem *fileItem = tree.findItems(file, Qt::MatchExactly).value(0);
    QVERIFY(fileItem);
    QList<QTreeWidgetItem *> items;
    for (QTreeWidgetItem *item : occurrenceItems(tree)) {
        if (item->parent()->parent() == fileItem)
            items.append(item);
    }
    QTreeWidgetItem *target = items.value(occurrence);
    QVERIFY(target);
    tree.scrollToItem(target);
    if (withEnter) {
        tree.setCurrentItem(target);
        QTest::keyClick(&tree, Qt::Key_Return);
    } else {
        // As a person does it: the first click of the two is a click.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(target).center());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(target).center());
    }

    const QString path = QDir(fixture.templateFolder()).filePath(file);
    QCOMPARE(form.selectedFile(), path);
    QCOMPARE(form.Memo1->fileName(), path);
    QCOMPARE(form.RTF->fileName(), path);
    QCOMPARE(form.PageControl1->currentIndex(), code ? 1 : 0);
    const TJvRichEdit &view = code ? *form.Memo1 : *form.RTF;
    QCOMPARE(view.selText(), selected);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// Views holding edits are replaced only on the user's yes.
void PreviewWindowTest::openingAsksBeforeDroppingEdits()
{
    WindowFixture fixture;
    TForm1 &form = openOnLetters(fixture, true);
    PreviewDialog &dialog = preview(form, true);
    const QString shown = form.Memo1->fileName();
    form.Memo1->setText(QStringLiteral("{\\rtf1 modifi\u00e9}"));
    fixture.boxes.clear();

    QTreeWidgetItem *target = occurrenceItems(*dialog.tree()).constLast(); // in d.rtf
    fixture.boxes.answer(MsgButton::No);
    emit dialog.tree()->itemActivated(target, 0);
    QCOMPARE(fixture.boxes.texts(),
             QStringList{Messages::discardEditsQuestion(QDir::toNativeSeparators(shown), QStringLiteral("d.rtf"))});
    QCOMPARE(fixture.boxes.shown.constFirst().defaultButton, MsgButton::No);
    QCOMPARE(form.Memo1->fileName(), shown);
    QVERIFY(form.Memo1->isModified());

    fixture.boxes.clear();
    fixture.boxes.answer(MsgButton::Yes);
    emit dialog.tree()->itemActivated(target, 0);
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(form.Memo1->fileName(), QDir(fixture.templateFolder()).filePath(QStringLiteral("d.rtf")));
    QCOMPARE(form.Memo1->selText(), QStringLiteral("client"));
    QVERIFY(!form.Memo1->isModified());
}

// A file changed since the preview, or gone from the list: said, nothing selected.
void PreviewWindowTest::openingAFileChangedSince()
{
    WindowFixture fixture;
    TForm1 &form = openOnLetters(fixture, false);
    PreviewDialog &dialog = preview(form, false);
    fixture.boxes.clear();

    fixture.writeTemplate(QStringLiteral("b.rtf"), "{\\rtf1\\ansi Autre chose, le nom\\par}");
    QTreeWidgetItem *inB = dialog.tree()->findItems(QStringLiteral("b.rtf"), Qt::MatchExactly).value(0);
    QVERIFY(inB);
    emit dialog.tree()->itemActivated(inB->child(0)->child(0), 0);
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::changedSincePreview(QStringLiteral("b.rtf"))});

    fixture.boxes.clear();
    QVERIFY(QFile::remove(QDir(fixture.templateFolder()).filePath(QStringLiteral("a.rtf"))));
    form.Raffraichir1->trigger();
    QTreeWidgetItem *inA = dialog.tree()->topLevelItem(0);
    emit dialog.tree()->itemActivated(inA->child(0)->child(0), 0);
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::notInFileList(QStringLiteral("a.rtf"))});
}

// The summary takes the height of its text, no more, so the tree keeps the rest; one
// that names many rows found nowhere stops at eight lines and scrolls.
void PreviewWindowTest::summaryFitsItsText_data()
{
    QTest::addColumn<int>("rowsFoundNowhere");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("one row found nowhere") << 1 << false;
    QTest::newRow("twenty rows found nowhere") << 20 << true;
}

void PreviewWindowTest::summaryFitsItsText()
{
    QFETCH(int, rowsFoundNowhere);
    QFETCH(bool, scrolls);
    WindowFixture fixture;
    TForm1 &form = openOnLetters(fixture, false);
    QStringList lines = PreviewTextLines;
    for (int row = 0; row < rowsFoundNowhere; ++row)
        lines.append(QStringLiteral("absent%1=x").arg(row));
    form.ValueListEditor1->Strings().replaceLines(lines);
    PreviewDialog &dialog = preview(form, false);
    dialog.resize(860, 560);
    QCoreApplication::processEvents();
    const QLabel &summary = *dialog.findChild<QLabel *>(QStringLiteral("PreviewSummary"));
    QVERIFY(summary.text().contains(
        Messages::rowWithoutOccurrence(lines.size() - 1, lines.constLast().section(u'=', 0, 0))));
    const auto &area = *dialog.findChild<QScrollArea *>(QStringLiteral("PreviewSummaryArea"));
    const int textHeight = summary.heightForWidth(area.viewport()->width());
    const int cap = dialog.fontMetrics().lineSpacing() * 8;
    QCOMPARE(area.height(), qMin(textHeight, cap));
    QCOMPARE(textHeight > cap, scrolls);
    QVERIFY(dialog.tree()->height() > dialog.height() / 2);
}

QTEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
