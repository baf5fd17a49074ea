// Undo of the last run, the history of the runs and the report, from the window:
// every command that writes a document keeps its former bytes first, a journal that
// cannot be written stops the command before the document is touched, the undo
// restores byte for byte and names what changed since, any run of the history is
// taken back (an undo too), and the report lists what the run did, saves as CSV and
// shows again after a restart.
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "WithoutFileOverride.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/RunReportDialog.h"
#include "kinds/CodeList.h"
#include "kinds/ListKinds.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

enum class Command { Save, CodeOpenFile, TextOpenFile };

const QByteArray Letter = rtfDocument("Cher client,\\par");

// Runs one of the commands that write the open file a.rtf: client becomes patient.
void runCommand(TForm1 &form, Command command)
{
    switch (command) {
    case Command::Save:
        form.Memo1->setText(form.Memo1->text().replace(QLatin1String("client"), QLatin1String("patient")));
        form.RTF_SAVE->trigger();
        break;
    case Command::CodeOpenFile:
        form.ValueListEditor2->Strings().replaceLines({QStringLiteral("client=patient")});
        form.btn_Remplace_Code1->click();
        break;
    case Command::TextOpenFile:
        form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
        form.btn_rtf_1->click();
        break;
    }
}

// The folder that holds the journal: the user's data folder.
QString dataFolderOf(const WindowFixture &fixture)
{
    return QFileInfo(fixture.form()->journal().folder()).absolutePath();
}

void pressEscape(QWidget *target)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

RunReportDialog *reportDialog(const TForm1 &form)
{
    return form.findChild<RunReportDialog *>();
}

// Opens the history and takes back the run of that number (1: the last), answering
// the question with the default button; the history stays open.
HistoryDialog *takeBackFromHistory(TForm1 &form, int number)
{
    form.RunHistory->trigger();
    HistoryDialog *history = form.historyDialog();
    if (!history || history->runs()->topLevelItemCount() < number)
        return nullptr;
    history->runs()->setCurrentItem(history->runs()->topLevelItem(number - 1));
    history->undoButton()->click();
    return history;
}

} // namespace

Q_DECLARE_METATYPE(Command)

class UndoReportTest : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedo_data();
    void undoAndRedo();
    void changedSinceIsNamed();
    void journalNotWritable_data();
    void journalNotWritable();
    void cancelledCommandLeavesNoRun();
    void allFilesRuns_data();
    void allFilesRuns();
    void allFilesRunJournalNotWritable_data();
    void allFilesRunJournalNotWritable();
    void report();
    void reportAfterRestart();
    void stoppedRunAfterRestart();
    void historyTakesBackAnyRun();
    void damagedIndexToldOnce_data();
    void damagedIndexToldOnce();
    void nothingYet();
};

void UndoReportTest::undoAndRedo_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<DocumentCommand>("recorded");
    QTest::newRow("save") << Command::Save << DocumentCommand::save();
    QTest::newRow("code, open file") << Command::CodeOpenFile << codeListKind().openFileCommand();
    QTest::newRow("text, open file") << Command::TextOpenFile << textListKind().openFileCommand();
}

// The command's document is taken back byte for byte and shown again; the undo is
// itself taken back from the history.
void UndoReportTest::undoAndRedo()
{
    QFETCH(Command, command);
    QFETCH(DocumentCommand, recorded);
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), Letter);
    TForm1 &form = fixture.open();
    runCommand(form, command);
    const QByteArray written = fixture.readTemplate(QStringLiteral("a.rtf"));
    QVERIFY(written.contains("patient"));
    QVERIFY(form.lastReport());
    QCOMPARE(form.lastReport()->command(), recorded);
    QCOMPARE(form.lastReport()->written().size(), 1);
    QCOMPARE(form.lastReport()->written().at(0).path, path);

    fixture.boxes.shown.clear();
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), Letter);
    QCOMPARE(fixture.boxes.texts().size(), 2);
    QVERIFY(fixture.boxes.texts().at(0).startsWith(QStringLiteral("Annuler la derni\u00e8re ex\u00e9cution ?\r\n\r\n")
                                                   + commandName(recorded)));
    QCOMPARE(fixture.boxes.texts().at(1), Messages::undoOutcome({"a.rtf"}, {}, {}));
    QVERIFY(form.Memo1->text().contains(QLatin1String("client")));
    QVERIFY(form.RTF->text().contains(QLatin1String("client")));
    QCOMPARE(form.lastReport()->command(), DocumentCommand::undo());

    // Nothing left for the last undo; the undo itself is taken back from the history.
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.boxes.shown.constLast().text, Messages::NothingToUndo);
    QVERIFY(takeBackFromHistory(form, 1));
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), written);
    QVERIFY(form.Memo1->text().contains(QLatin1String("patient")));
}

// A document changed since the run is named and left as it is; cancelling the
// question touches nothing.
void UndoReportTest::changedSinceIsNamed()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), Letter);
    TForm1 &form = fixture.open();
    runCommand(form, Command::CodeOpenFile);
    fixture.writeTemplate(QStringLiteral("a.rtf"), "edited by hand");

    fixture.boxes.answer(MsgAnswer::Cancel);
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("edited by hand"));

    fixture.boxes.shown.clear();
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("edited by hand"));
    QCOMPARE(fixture.boxes.texts().constLast(),
             Messages::undoOutcome({}, {QStringLiteral("a.rtf : ") + Messages::ChangedSinceRun}, {}));
    QCOMPARE(form.lastReport()->left().size(), 1);
}

// A journal that cannot be written stops the command with the error report before
// its document is touched.
void UndoReportTest::journalNotWritable_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("fullDisk");
    for (const auto &[name, command] : {std::pair{"save", Command::Save}, std::pair{"code", Command::CodeOpenFile},
                                        std::pair{"text", Command::TextOpenFile}}) {
        QTest::addRow("%s, read-only data folder", name) << command << false;
        QTest::addRow("%s, full disk", name) << command << true;
    }
}

void UndoReportTest::journalNotWritable()
{
    QFETCH(Command, command);
    QFETCH(bool, fullDisk);
    WindowFixture fixture;
    // Larger than a full disk takes: its former bytes cannot be kept.
    const QByteArray big = rtfDocument("Cher client," + QByteArray(8192, 'x') + "\\par");
    fixture.writeTemplate(QStringLiteral("a.rtf"), big);
    TForm1 &form = fixture.open();
    const QString data = dataFolderOf(fixture);
    const QFile::Permissions permissions = QFile::permissions(data);
    {
        const WithoutFileOverride obeyPermissions;
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            limit.emplace(4096);
        else
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
        runCommand(form, command);
        QFile::setPermissions(data, permissions);
    }
    const MessageBoxRequest &last = fixture.boxes.shown.constLast();
    QVERIFY(last.errorIcon);
    QVERIFY2(last.text.startsWith(QStringLiteral("Impossible d'\u00e9crire le journal d'annulation")),
             qPrintable(last.text));
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), big);
    QCOMPARE(form.lastReport()->failed().size(), 1);
    QCOMPARE(form.lastReport()->end(), RunEnd::Failed);
}

// A command that writes nothing leaves no run behind: the undo takes back the one before.
void UndoReportTest::cancelledCommandLeavesNoRun()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), Letter);
    TForm1 &form = fixture.open();
    runCommand(form, Command::TextOpenFile);
    const QByteArray written = fixture.readTemplate(QStringLiteral("a.rtf"));
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("absent=x")});
    form.btn_Remplace_Code1->click();
    QCOMPARE(form.journal().runs().size(), 1);
    QCOMPARE(form.lastReport()->command(), textListKind().openFileCommand());
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), Letter);
    Q_UNUSED(written)
}

// Both all-files runs keep every document they replace: the report lists each file
// with its rows, and the undo takes the whole run back byte for byte.
void UndoReportTest::allFilesRuns_data()
{
    QTest::addColumn<DocumentCommand>("command");
    QTest::addColumn<int>("written");
    QTest::newRow("code") << codeListKind().allFilesCommand() << 2;
    // The formatted run writes every file, a row applied or not.
    QTest::newRow("text") << textListKind().allFilesCommand() << 3;
}

namespace {

// Three letters: client in the first and the last.
QList<QByteArray> writeThreeLetters(const WindowFixture &fixture)
{
    const QList<QByteArray> letters = {rtfDocument("Cher client,\\par"), rtfDocument("Cher ami,\\par"),
                                       rtfDocument("Au client : merci, client.\\par")};
    for (qsizetype i = 0; i < letters.size(); ++i)
        fixture.writeTemplate(QStringLiteral("%1.rtf").arg(QLatin1Char('a' + i)), letters.at(i));
    return letters;
}

void runAllFiles(WindowFixture &fixture, TForm1 &form, DocumentCommand command)
{
    if (command == codeListKind().allFilesCommand()) {
        form.ValueListEditor2->Strings().replaceLines({QStringLiteral("client=patient")});
        fixture.boxes.answer(MsgAnswer::No); // no backup
        form.BTN_Remplace_CodeTOUS->click();
    } else {
        form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
        form.btn_rtf_Tous->click();
    }
}

QList<QByteArray> lettersOf(const WindowFixture &fixture)
{
    return {fixture.readTemplate("a.rtf"), fixture.readTemplate("b.rtf"), fixture.readTemplate("c.rtf")};
}

} // namespace

void UndoReportTest::allFilesRuns()
{
    QFETCH(DocumentCommand, command);
    QFETCH(int, written);
    WindowFixture fixture;
    const QList<QByteArray> letters = writeThreeLetters(fixture);
    TForm1 &form = fixture.open();
    runAllFiles(fixture, form, command);
    QVERIFY(fixture.readTemplate("a.rtf").contains("patient"));
    QVERIFY(!fixture.readTemplate("c.rtf").contains("client"));
    const QList<QByteArray> after = lettersOf(fixture);

    const RunReport &report = *form.lastReport();
    QCOMPARE(report.command(), command);
    QCOMPARE(report.end(), RunEnd::Complete);
    QCOMPARE(report.written().size(), written);
    QCOMPARE(report.unchangedFiles(), 3 - written);
    QCOMPARE(report.count(), 2);
    QCOMPARE(report.written().constLast().rows.at(0).occurrences, 2);

    form.UndoLastRun->trigger();
    QCOMPARE(lettersOf(fixture), letters);
    QVERIFY(takeBackFromHistory(form, 1));
    QCOMPARE(lettersOf(fixture), after);
}

// A journal that cannot be written stops the run before the first document is
// replaced: every document stays as it was.
void UndoReportTest::allFilesRunJournalNotWritable_data()
{
    allFilesRuns_data();
}

void UndoReportTest::allFilesRunJournalNotWritable()
{
    QFETCH(DocumentCommand, command);
    WindowFixture fixture;
    const QList<QByteArray> letters = writeThreeLetters(fixture);
    TForm1 &form = fixture.open();
    const QString data = dataFolderOf(fixture);
    const QFile::Permissions permissions = QFile::permissions(data);
    {
        const WithoutFileOverride obeyPermissions;
        QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
        runAllFiles(fixture, form, command);
        QFile::setPermissions(data, permissions);
    }
    const MessageBoxRequest &last = fixture.boxes.shown.constLast();
    QVERIFY(last.errorIcon);
    QVERIFY2(last.text.startsWith(QStringLiteral("Impossible d'\u00e9crire le journal d'annulation")),
             qPrintable(last.text));
    QCOMPARE(lettersOf(fixture), letters);
    QCOMPARE(form.lastReport()->end(), RunEnd::Failed);
    QCOMPARE(form.lastReport()->failed().size(), 1);
    QVERIFY(form.lastReport()->written().isEmpty());
}

// The report of the last run: each file written with its rows and counts, saved as CSV.
void UndoReportTest::report()
{
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("Cher client, cher ami\\par"));
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines(
        {QStringLiteral("client=patient"), QStringLiteral("absent=x"), QStringLiteral("ami=camarade")});
    form.btn_Remplace_Code1->click();

    form.LastRunReport->trigger();
    RunReportDialog *dialog = reportDialog(form);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->summary()->text().startsWith(
        Messages::reportSummary(commandName(codeListKind().openFileCommand()),
                                QDir::toNativeSeparators(fixture.templateFolder()), 1, 2, 2, 0, 0, 0)));
    // A screen reader names the summary for what it is and reads its text as the description.
    QAccessibleInterface *summary = QAccessible::queryAccessibleInterface(dialog->summary());
    QCOMPARE(summary->text(QAccessible::Name), QStringLiteral("R\u00e9sum\u00e9 de l'ex\u00e9cution"));
    QCOMPARE(summary->text(QAccessible::Description), dialog->summary()->text());
    QTreeWidget *tree = dialog->files();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // The row that found nothing comes first: no one may take it for applied.
    QTreeWidgetItem *without = tree->topLevelItem(0);
    QCOMPARE(without->text(0), Messages::ReportRowsWithoutOccurrence + QStringLiteral(" (1)"));
    QCOMPARE(without->child(0)->text(0), Messages::rowWithoutOccurrence(1, QStringLiteral("absent")));
    QTreeWidgetItem *written = tree->topLevelItem(1);
    QCOMPARE(written->text(0), Messages::ReportWrittenFiles + QStringLiteral(" (1)"));
    QCOMPARE(written->child(0)->text(0), QStringLiteral("a.rtf"));
    QCOMPARE(written->child(0)->toolTip(0), QDir::toNativeSeparators(path));
    QCOMPARE(written->child(0)->childCount(), 2);
    const QStringList firstRow = {written->child(0)->child(0)->text(0), written->child(0)->child(0)->text(1),
                                  written->child(0)->child(0)->text(2), written->child(0)->child(0)->text(3)};
    QCOMPARE(firstRow, (QStringList{Messages::reportRow(0), "client", "patient", "1"}));
    QCOMPARE(written->child(0)->child(1)->text(0), Messages::reportRow(2));

    for (QWidget *control : dialog->findChildren<QWidget *>()) {
        if (!control->isVisible() || !control->focusPolicy())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->metaObject()->className()));
    }

    // Cancelled: nothing written; then saved, ".csv" added to a name without one.
    dialog->saveButton()->click();
    QCOMPARE(fixture.platform.saveDialogs, QStringList{Messages::SaveReportCsvTitle});
    fixture.platform.nextSaveName = QDir(fixture.templateFolder()).filePath(QStringLiteral("rapport"));
    dialog->saveButton()->click();
    const QByteArray csv = readBytes(fixture.platform.nextSaveName + QStringLiteral(".csv"));
    QVERIFY(csv.startsWith("\xef\xbb\xbf"
                           "Fichier;"));
    QVERIFY(csv.contains(";client;patient;1;"));
    QVERIFY(csv.contains(";ami;camarade;1;"));

    dialog->closeButton()->click();
    QTRY_VERIFY(!reportDialog(form));
}

// The report of the last run is kept with the run: a new window shows it, the files
// named relative to the folder, their full paths as tooltips.
void UndoReportTest::reportAfterRestart()
{
    WindowFixture fixture;
    writeThreeLetters(fixture);
    TForm1 &form = fixture.open();
    runAllFiles(fixture, form, codeListKind().allFilesCommand());
    const RunReport made = *form.lastReport();
    fixture.destroyWindow();

    TForm1 &again = fixture.open();
    QVERIFY(!again.lastReport());
    again.LastRunReport->trigger();
    RunReportDialog *dialog = reportDialog(again);
    QVERIFY(dialog);
    QVERIFY(dialog->summary()->text().startsWith(Messages::reportSummary(
        commandName(made.command()), QDir::toNativeSeparators(made.folder()), 2, 2, 3, 1, 0, 0)));
    QTreeWidgetItem *written = dialog->files()->topLevelItem(0);
    QCOMPARE(written->childCount(), 2);
    QCOMPARE(written->child(0)->text(0), QStringLiteral("a.rtf"));
    QCOMPARE(written->child(1)->text(0), QStringLiteral("c.rtf"));
    QCOMPARE(written->child(1)->toolTip(0),
             QDir::toNativeSeparators(QDir(fixture.templateFolder()).filePath(QStringLiteral("c.rtf"))));
    QCOMPARE(written->child(0)->child(0)->text(1), QStringLiteral("client"));
    dialog->closeButton()->click();
}

// A run stopped by Esc after its first file, the next files kept ahead in the
// journal: after a restart the report names the files the run never reached ("non
// traité"), in the window and in its CSV (";" between fields, UTF-8 with its mark);
// the undo's question counts the one document that holds what the run wrote, and
// the undo gives back exactly that one.
void UndoReportTest::stoppedRunAfterRestart()
{
    WindowFixture fixture;
    const QList<QByteArray> letters = writeThreeLetters(fixture);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("client=patient")});
    // The key reaches the window as the run processes its messages after the first file.
    fixture.boxes.onNextBox([&] { pressEscape(form.Edit_CODE_search); });
    fixture.boxes.answer(MsgAnswer::No); // no backup
    form.BTN_Remplace_CodeTOUS->click();
    QCOMPARE(form.lastReport()->end(), RunEnd::Stopped);
    QVERIFY(fixture.readTemplate("a.rtf").contains("patient"));
    QCOMPARE(fixture.readTemplate("c.rtf"), letters.at(2));
    fixture.destroyWindow();

    TForm1 &again = fixture.open();
    again.LastRunReport->trigger();
    RunReportDialog *dialog = reportDialog(again);
    QVERIFY(dialog);
    QTreeWidget *tree = dialog->files();
    QTreeWidgetItem *notReached = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QCOMPARE(notReached->text(0), Messages::ReportNotReachedFiles + QStringLiteral(" (2)"));
    const QStringList names = {notReached->child(0)->text(0), notReached->child(1)->text(0)};
    QCOMPARE(names, (QStringList{"b.rtf", "c.rtf"}));
    QCOMPARE(notReached->child(1)->text(1), QStringLiteral("non trait\u00e9"));
    QCOMPARE(notReached->child(1)->toolTip(0),
             QDir::toNativeSeparators(QDir(fixture.templateFolder()).filePath(QStringLiteral("c.rtf"))));

    fixture.platform.nextSaveName = QDir(fixture.templateFolder()).filePath(QStringLiteral("rapport.csv"));
    dialog->saveButton()->click();
    const QByteArray csv = readBytes(fixture.platform.nextSaveName);
    QVERIFY(csv.startsWith("\xef\xbb\xbf"
                           "Fichier;"));
    const QByteArray notReachedLine =
        QDir::toNativeSeparators(QDir(fixture.templateFolder()).filePath(QStringLiteral("c.rtf"))).toUtf8()
        + ";non trait\xc3\xa9;";
    QVERIFY2(csv.contains(notReachedLine), csv.constData());
    dialog->closeButton()->click();
    QTRY_VERIFY(!reportDialog(again));

    fixture.boxes.shown.clear();
    again.UndoLastRun->trigger();
    QVERIFY2(fixture.boxes.texts().at(0).contains(QStringLiteral("\r\n1 fichier(s) \u00e0 r\u00e9tablir")),
             qPrintable(fixture.boxes.texts().at(0)));
    QCOMPARE(again.lastReport()->written().size(), 1);
    QCOMPARE(lettersOf(fixture), letters);
}

// The history lists the runs the journal keeps, the last first, with their files
// written and those that still hold what they wrote; the third-last run is taken
// back after two later ones: what it alone wrote byte for byte, a document a later
// run changed named and left. Every control of the history has a name.
void UndoReportTest::historyTakesBackAnyRun()
{
    WindowFixture fixture;
    const QList<QByteArray> letters = writeThreeLetters(fixture);
    TForm1 &form = fixture.open();
    fixture.boxes.answer(MsgAnswer::No); // no backup
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("client=patient"), QStringLiteral("ami=copain")});
    form.BTN_Remplace_CodeTOUS->click(); // a, b, c
    const QList<QByteArray> first = lettersOf(fixture);
    fixture.boxes.answer(MsgAnswer::No);
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("copain=camarade")});
    form.BTN_Remplace_CodeTOUS->click(); // b
    fixture.boxes.answer(MsgAnswer::No);
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("merci=bravo")});
    form.BTN_Remplace_CodeTOUS->click(); // c
    const QList<QByteArray> third = lettersOf(fixture);

    form.RunHistory->trigger();
    HistoryDialog *history = form.historyDialog();
    QVERIFY(history && history->isVisible());
    QTreeWidget *runs = history->runs();
    QCOMPARE(runs->topLevelItemCount(), 3);
    const QStringList oldest = {runs->topLevelItem(2)->text(0), runs->topLevelItem(2)->text(2),
                                runs->topLevelItem(2)->text(3), runs->topLevelItem(2)->text(4),
                                runs->topLevelItem(2)->text(5), runs->topLevelItem(2)->text(6)};
    QCOMPARE(oldest,
             (QStringList{"3", commandName(codeListKind().allFilesCommand()),
                          QDir::toNativeSeparators(fixture.templateFolder()), codeListKind().listName, "3", "1"}));
    for (QWidget *control : history->findChildren<QWidget *>()) {
        if (!control->isVisible() || !control->focusPolicy())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->metaObject()->className()));
    }

    fixture.boxes.shown.clear();
    QVERIFY(takeBackFromHistory(form, 3));
    QVERIFY(fixture.boxes.texts().at(0).startsWith(QStringLiteral("Annuler cette ex\u00e9cution ?")));
    QVERIFY2(fixture.boxes.texts().at(0).contains(QStringLiteral("1 fichier(s) \u00e0 r\u00e9tablir")),
             qPrintable(fixture.boxes.texts().at(0)));
    QCOMPARE(lettersOf(fixture), (QList<QByteArray>{letters.at(0), third.at(1), third.at(2)}));
    const QString outcome = fixture.boxes.texts().at(1);
    QVERIFY2(outcome.contains(QStringLiteral("b.rtf : Modifi\u00e9 depuis par une ex\u00e9cution plus")),
             qPrintable(outcome));
    QVERIFY(outcome.contains(QStringLiteral("c.rtf : Modifi\u00e9 depuis par une ex\u00e9cution plus")));
    // The history shows the undo, and the run as taken back.
    QCOMPARE(runs->topLevelItemCount(), 4);
    QCOMPARE(runs->topLevelItem(0)->text(2), commandName(DocumentCommand::undo()));
    QVERIFY(runs->topLevelItem(3)->text(7).startsWith(QStringLiteral("annul\u00e9e le ")));

    // Its report, from the history.
    runs->setCurrentItem(runs->topLevelItem(3));
    history->reportButton()->click();
    RunReportDialog *report = reportDialog(form);
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->files()->topLevelItem(0)->childCount(), 3);
    report->closeButton()->click();
    history->closeButton()->click();
    QTRY_VERIFY(!form.historyDialog());

    // The two later runs, two undos: as the first run left the documents, it taken back already.
    form.UndoLastRun->trigger();
    form.UndoLastRun->trigger();
    QCOMPARE(lettersOf(fixture), (QList<QByteArray>{letters.at(0), first.at(1), first.at(2)}));
}

// A lost or damaged index blocks no undo: it is made again from the run folders, the
// document comes back, and one box tells what was repaired, once, before the question.
void UndoReportTest::damagedIndexToldOnce_data()
{
    QTest::addColumn<bool>("lost");
    QTest::addColumn<QString>("told");
    QTest::newRow("lost") << true << Messages::journalIndexMissing({}, 1).left(30);
    QTest::newRow("truncated") << false << Messages::journalIndexRebuilt({}, {}, 1).left(30);
}

void UndoReportTest::damagedIndexToldOnce()
{
    QFETCH(bool, lost);
    QFETCH(QString, told);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), Letter);
    TForm1 &form = fixture.open();
    runCommand(form, Command::CodeOpenFile);
    const QString index = QDir(form.journal().folder()).filePath(QStringLiteral("index.json"));
    QVERIFY(lost ? QFile::remove(index) : QFile::resize(index, QFileInfo(index).size() / 2));

    fixture.boxes.shown.clear();
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), Letter);
    // The repair first, then the question and the outcome.
    const QStringList texts = fixture.boxes.texts();
    QCOMPARE(texts.size(), 3);
    QVERIFY2(texts.at(0).startsWith(told), qPrintable(texts.at(0)));
    QVERIFY(texts.at(1).startsWith(QStringLiteral("Annuler la derni\u00e8re ex\u00e9cution ?")));
    QCOMPARE(texts.at(2), Messages::undoOutcome({"a.rtf"}, {}, {}));

    fixture.boxes.shown.clear();
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::NothingToUndo});
}

void UndoReportTest::nothingYet()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), Letter);
    TForm1 &form = fixture.open();
    form.LastRunReport->trigger();
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::NoRunYet});
    QVERIFY(!reportDialog(form));
    form.UndoLastRun->trigger();
    QCOMPARE(fixture.boxes.shown.constLast().text, Messages::NothingToUndo);
    QVERIFY(fixture.boxes.shown.constLast().errorIcon);
}

QTEST_MAIN(UndoReportTest)
#include "test_undo_report.moc"
