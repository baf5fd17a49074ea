/*
 * Checks the dialog routines without a real window: which answer they return for a gesture, and
 * which title, text, buttons, default and escape button they request. Tests that open a box build
 * their own ScriptedBoxes, load its script with gestures before the call where the answer matters,
 * then read the recorded MessageBoxRequest from shown. Title and full-stop rules are also tested
 * directly as string functions. Qt Test pairs a slot with the _data slot of the same name and runs
 * it once per row, so column names and types must match the QFETCH calls.
 */
#include "ScriptedBoxes.h"
#include "messages/Messages.h"

#include <QTest>

// Qt Test stores row values by metatype, so the enums used as column types are declared here,
// ahead of the addColumn and QFETCH calls that need them.
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(MsgKind)
Q_DECLARE_METATYPE(MsgButton)

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void confirmAnswers_data();
    void confirmAnswers();
    void messageAlwaysTrue_data();
    void messageAlwaysTrue();
    void routineBoxes_data();
    void routineBoxes();
    void generalBoxDefaultsAndCancel_data();
    void generalBoxDefaultsAndCancel();
    void titles_data();
    void titles();
    void textShownUnchanged();
    void errorReportFullStop_data();
    void errorReportFullStop();
    void errorReportBox();
};

void TestDialogs::confirmAnswers_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("result");
    QTest::newRow("Enter presses OK") << Gesture::Enter << true;
    QTest::newRow("Esc presses Cancel") << Gesture::Escape << false;
    QTest::newRow("close box") << Gesture::CloseBox << false;
}

void TestDialogs::confirmAnswers()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, result);
    ScriptedBoxes boxes;
    boxes.script = {gesture};
    QCOMPARE(DLG_Confirm(boxes, QStringLiteral("Supprimer ?"), MsgKind::Confirmation), result);
}

// The rows differ only in gesture and there is no result column, because the answer must be true
// even for Esc and the close box.
void TestDialogs::messageAlwaysTrue_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::newRow("Enter") << Gesture::Enter;
    QTest::newRow("Esc") << Gesture::Escape;
    QTest::newRow("close box") << Gesture::CloseBox;
}

void TestDialogs::messageAlwaysTrue()
{
    QFETCH(Gesture, gesture);
    ScriptedBoxes boxes;
    boxes.script = {gesture};
    QVERIFY(DLG_Message(boxes, Messages::NoFilesInList, MsgKind::Warning));
    // QCOMPARE leaves the function on failure, so this count also guards the shown[0] access that
    // follows.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].kind, MsgKind::Warning);
}

void TestDialogs::routineBoxes_data()
{
    QTest::addColumn<int>("routine");
    QTest::addColumn<MsgKind>("kind");
    QTest::addColumn<bool>("withCancel");
    QTest::newRow("DLG_Warning") << 0 << MsgKind::Warning << false;
    QTest::newRow("DLG_Info") << 1 << MsgKind::Information << false;
    QTest::newRow("INI_ShowMessage") << 2 << MsgKind::Plain << false;
    QTest::newRow("DLG_Confirm") << 3 << MsgKind::Confirmation << true;
}

void TestDialogs::routineBoxes()
{
    QFETCH(int, routine);
    QFETCH(MsgKind, kind);
    QFETCH(bool, withCancel);
    ScriptedBoxes boxes;
    const QString text = QStringLiteral("texte");
    // Only DLG_Confirm receives the kind from the row. The other three take just the text, so for
    // them the kind column checks what the routine picks by itself.
    switch (routine) {
    case 0:
        DLG_Warning(boxes, text);
        break;
    case 1:
        DLG_Info(boxes, text);
        break;
    case 2:
        INI_ShowMessage(boxes, text);
        break;
    default:
        DLG_Confirm(boxes, text, kind);
    }
    QCOMPARE(boxes.shown.size(), 1);
    const MessageBoxRequest &box = boxes.shown[0];
    QCOMPARE(box.kind, kind);
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, dialogTitle(kind));
    QVERIFY(!box.errorIcon);
    QCOMPARE(box.defaultButton, MsgButton::OK);
    // The cast to MsgButtons gives both branches the same flag type, which the conditional and
    // QCOMPARE need.
    QCOMPARE(box.buttons, withCancel ? (MsgButton::OK | MsgButton::Cancel) : MsgButtons(MsgButton::OK));
    // Esc maps to Cancel when there is one; with OK alone it falls back to OK.
    QCOMPARE(box.escapeButton, withCancel ? MsgButton::Cancel : MsgButton::OK);
}

void TestDialogs::generalBoxDefaultsAndCancel_data()
{
    QTest::addColumn<int>("buttons");
    // Using 0 as the marker works only while no MsgButton has the value 0.
    QTest::addColumn<int>("named"); // 0: no default named
    QTest::addColumn<MsgButton>("defaultButton");
    QTest::addColumn<MsgButton>("escapeButton");
    const int yesNoCancel = int(MsgButton::Yes) | int(MsgButton::No) | int(MsgButton::Cancel);
    const int yesNo = int(MsgButton::Yes) | int(MsgButton::No);
    const int okCancel = int(MsgButton::OK) | int(MsgButton::Cancel);
    QTest::newRow("Yes No Cancel, Yes named")
        << yesNoCancel << int(MsgButton::Yes) << MsgButton::Yes << MsgButton::Cancel;
    QTest::newRow("Yes No: Yes by default, Esc is No") << yesNo << 0 << MsgButton::Yes << MsgButton::No;
    QTest::newRow("OK Cancel: OK by default") << okCancel << 0 << MsgButton::OK << MsgButton::Cancel;
    QTest::newRow("OK alone: Esc is OK") << int(MsgButton::OK) << 0 << MsgButton::OK << MsgButton::OK;
    QTest::newRow("Yes No Cancel, No named") << yesNoCancel << int(MsgButton::No) << MsgButton::No << MsgButton::Cancel;
}

// The sets travel as int and are rebuilt with fromInt, so the table needs no metatype for
// MsgButtons.
void TestDialogs::generalBoxDefaultsAndCancel()
{
    QFETCH(int, buttons);
    QFETCH(int, named);
    QFETCH(MsgButton, defaultButton);
    QFETCH(MsgButton, escapeButton);
    const MsgButtons set = MsgButtons::fromInt(buttons);
    const std::optional<MsgButton> given = named ? std::optional(MsgButton(named)) : std::nullopt;

    ScriptedBoxes boxes;
    // One gesture is used per call, in this order, so the three calls below must stay in step with
    // the script.
    boxes.script = {Gesture::Enter, Gesture::Escape, Gesture::CloseBox};
    QCOMPARE(DLG_MessageBox(boxes, QStringLiteral("?"), MsgKind::Warning, set, given), defaultButton);
    QCOMPARE(DLG_MessageBox(boxes, QStringLiteral("?"), MsgKind::Warning, set, given), escapeButton);
    // Closing the box gives Cancel even when the set lacks it: for Yes No, Esc returns No but the
    // close box returns Cancel.
    QCOMPARE(DLG_MessageBox(boxes, QStringLiteral("?"), MsgKind::Warning, set, given), MsgButton::Cancel);
    QCOMPARE(boxes.shown[0].defaultButton, defaultButton);
    QCOMPARE(boxes.shown[0].escapeButton, escapeButton);
    QCOMPARE(boxes.shown[0].buttons, set);
}

void TestDialogs::titles_data()
{
    QTest::addColumn<MsgKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("warning") << MsgKind::Warning << QStringLiteral("Avertissement");
    QTest::newRow("error") << MsgKind::Error << QStringLiteral("Erreur");
    QTest::newRow("information") << MsgKind::Information << QStringLiteral("Informations");
    QTest::newRow("confirmation") << MsgKind::Confirmation << QStringLiteral("Confirmer");
    QTest::newRow("plain: the application's title") << MsgKind::Plain << applicationTitle();
}

void TestDialogs::titles()
{
    QFETCH(MsgKind, kind);
    QFETCH(QString, title);
    QCOMPARE(dialogTitle(kind), title);
    // The folder is dropped, the name is cut at its first dot, not the last, and only the first
    // letter stays upper case: TOLVAN_rtf.v2.exe gives Tolvan_rtf. The check does not depend on
    // the row.
    QCOMPARE(applicationTitleFrom(QStringLiteral("/opt/x/TOLVAN_rtf.v2.exe")), QStringLiteral("Tolvan_rtf"));
}

void TestDialogs::textShownUnchanged()
{
    ScriptedBoxes boxes;
    // The CR LF pairs and the blank line must reach the box as they are, with no trimming or
    // newline conversion.
    const QString text = QStringLiteral("ligne 1\r\n\r\nligne 3");
    INI_ShowMessage(boxes, text);
    QCOMPARE(boxes.shown[0].text, text);
}

// The stop is added when the last character's code is above 46, the code of the full stop itself.
// So "e" (101) and "3" (51) gain one, while "!" (33), a quote (34) and "." (46) do not. Empty text
// stays empty.
void TestDialogs::errorReportFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends with a letter") << QStringLiteral("Erreur de lecture") << QStringLiteral("Erreur de lecture.");
    QTest::newRow("ends with !") << QStringLiteral("Non trouv\u00e9 !") << QStringLiteral("Non trouv\u00e9 !");
    QTest::newRow("ends with .") << QStringLiteral("Fin.") << QStringLiteral("Fin.");
    QTest::newRow("ends with a digit (code above 46)") << QStringLiteral("ligne 3") << QStringLiteral("ligne 3.");
    QTest::newRow("ends with a quote (code below 46)") << QStringLiteral("\"x\"") << QStringLiteral("\"x\"");
    QTest::newRow("empty") << QString() << QString();
}

void TestDialogs::errorReportFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorReportText(message), shown);
}

void TestDialogs::errorReportBox()
{
    ScriptedBoxes boxes;
    boxes.script = {Gesture::Escape};
    showErrorReport(boxes, QStringLiteral("Impossible"));
    // value(0) yields a default request if no box was shown, so the comparisons below fail
    // normally instead of indexing an empty list.
    const MessageBoxRequest &box = boxes.shown.value(0);
    // The missing full stop shows that showErrorReport applies the same rule as errorReportText.
    QCOMPARE(box.text, QStringLiteral("Impossible."));
    QVERIFY(box.errorIcon);
    // The error icon is set, yet the title is the application's and not the "Erreur" that
    // dialogTitle gives for MsgKind::Error.
    QCOMPARE(box.title, applicationTitle());
    QCOMPARE(box.buttons, MsgButtons(MsgButton::OK));
}

QTEST_GUILESS_MAIN(TestDialogs)
#include "test_zt32_dialogs.moc"
