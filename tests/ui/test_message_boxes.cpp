// The real message boxes of the window: French captions and titles, the button Enter
// presses, the answer of Esc and of the close box, for every kind the window shows;
// and Esc on the box a run shows after each file stops the run there.
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/QtMessageBoxService.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

Q_DECLARE_METATYPE(MsgKind)
Q_DECLARE_METATYPE(MsgButton)
Q_DECLARE_METATYPE(Gesture)

namespace {
const QString Yes = QStringLiteral("&Oui");
const QString No = QStringLiteral("&Non");
const QString Ok = QStringLiteral("OK");
const QString Cancel = QStringLiteral("Annuler");
} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void errorReport_data();
    void errorReport();
    void escapeOnARunBoxStopsTheRun();
};

void TestMessageBoxes::answers_data()
{
    QTest::addColumn<MsgKind>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton"); // 0: the rule's default
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<MsgButton>("expected");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");

    const int ok = int(MsgButton::OK);
    const int okCancel = int(MsgButton::OK | MsgButton::Cancel);
    const int yesNoCancel = int(MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    const int yesNo = int(MsgButton::Yes | MsgButton::No);
    const QStringList okOnly{Ok};
    const QString warning = QStringLiteral("Avertissement");

    // DLG_Warning, DLG_Message: a warning with OK.
    QTest::newRow("warning, Enter") << MsgKind::Warning << ok << 0 << Gesture::Enter << MsgButton::OK << okOnly << Ok
                                    << warning << int(QMessageBox::Warning);
    QTest::newRow("warning, Esc") << MsgKind::Warning << ok << 0 << Gesture::Escape << MsgButton::OK << okOnly << Ok
                                  << warning << int(QMessageBox::Warning);
    QTest::newRow("warning, close box") << MsgKind::Warning << ok << 0 << Gesture::CloseBox << MsgButton::Cancel
                                        << okOnly << Ok << warning << int(QMessageBox::Warning);
    // DLG_Info: the counts of the runs, the help text.
    QTest::newRow("information, Esc") << MsgKind::Information << ok << 0 << Gesture::Escape << MsgButton::OK << okOnly
                                      << Ok << QStringLiteral("Informations") << int(QMessageBox::Information);
    // INI_ShowMessage: the plain box under the application's title.
    QTest::newRow("plain, Enter") << MsgKind::Plain << ok << 0 << Gesture::Enter << MsgButton::OK << okOnly << Ok
                                  << applicationTitle() << int(QMessageBox::NoIcon);
    // DLG_Confirm and the formatted run's question.
    for (const auto &[gesture, answer, name] :
         {std::tuple{Gesture::Enter, MsgButton::OK, "Enter"}, std::tuple{Gesture::Escape, MsgButton::Cancel, "Esc"},
          std::tuple{Gesture::CloseBox, MsgButton::Cancel, "close box"}})
        QTest::addRow("confirmation, %s", name)
            << MsgKind::Confirmation << okCancel << 0 << gesture << answer << QStringList{Ok, Cancel} << Ok
            << QStringLiteral("Confirmer") << int(QMessageBox::Question);
    // The code run's question with its backup offer.
    for (const auto &[gesture, answer, name] :
         {std::tuple{Gesture::Enter, MsgButton::Yes, "Enter"}, std::tuple{Gesture::Escape, MsgButton::Cancel, "Esc"},
          std::tuple{Gesture::CloseBox, MsgButton::Cancel, "close box"}})
        QTest::addRow("yes no cancel, %s", name)
            << MsgKind::Warning << yesNoCancel << int(MsgButton::Yes) << gesture << answer
            << QStringList{Yes, No, Cancel} << Yes << warning << int(QMessageBox::Warning);
    // The questions whose safe answer is No (overwrite a changed file, go on without backup).
    for (const auto &[gesture, answer, name] :
         {std::tuple{Gesture::Enter, MsgButton::No, "Enter"}, std::tuple{Gesture::Escape, MsgButton::No, "Esc"},
          std::tuple{Gesture::CloseBox, MsgButton::Cancel, "close box"}})
        QTest::addRow("yes no, No the default, %s", name)
            << MsgKind::Warning << yesNo << int(MsgButton::No) << gesture << answer << QStringList{Yes, No} << No
            << warning << int(QMessageBox::Warning);
}

void TestMessageBoxes::answers()
{
    QFETCH(MsgKind, kind);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(Gesture, gesture);
    QFETCH(MsgButton, expected);
    QFETCH(QStringList, captions);
    QFETCH(QString, defaultCaption);
    QFETCH(QString, title);
    QFETCH(int, icon);

    QtMessageBoxService service;
    RealBoxDriver driver({gesture});
    const QString text = QStringLiteral("Premi\u00e8re ligne\r\n\r\nTroisi\u00e8me ligne");
    const std::optional<MsgButton> chosen = defaultButton ? std::optional(MsgButton(defaultButton)) : std::nullopt;
    const MsgAnswer answer = DLG_MessageBox(service, text, kind, MsgButtons(buttons), chosen);

    QCOMPARE(answer, expected);
    QCOMPARE(driver.seen.size(), 1);
    const RealBoxDriver::Seen &box = driver.seen.first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(box.captions, captions);
    QCOMPARE(box.defaultCaption, defaultCaption);
    QCOMPARE(box.icon, icon);
}

void TestMessageBoxes::errorReport_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::newRow("Enter") << Gesture::Enter;
    QTest::newRow("Esc") << Gesture::Escape;
    QTest::newRow("close box") << Gesture::CloseBox;
}

// The default error report: the error's icon, the application's title, one OK.
void TestMessageBoxes::errorReport()
{
    QFETCH(Gesture, gesture);
    QtMessageBoxService service;
    RealBoxDriver driver({gesture});
    showErrorReport(service, QStringLiteral("Impossible d'enregistrer"));
    QCOMPARE(driver.seen.size(), 1);
    QCOMPARE(driver.seen.first().title, applicationTitle());
    QCOMPARE(driver.seen.first().text, QStringLiteral("Impossible d'enregistrer."));
    QCOMPARE(driver.seen.first().captions, QStringList{Ok});
    QCOMPARE(driver.seen.first().icon, int(QMessageBox::Critical));
}

// The formatted all-files run shows a box after each file: Esc there closes the box
// and stops the run after that file, as Esc does between two files.
void TestMessageBoxes::escapeOnARunBoxStopsTheRun()
{
    WindowFixture fixture;
    const QByteArray letter = rtfDocument("cher client\\par");
    for (const char *name : {"a.rtf", "b.rtf", "c.rtf"})
        fixture.writeTemplate(QString::fromLatin1(name), letter);
    QtMessageBoxService service;
    TForm1 &form = fixture.open(service);
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});

    RealBoxDriver driver({Gesture::Enter, Gesture::Escape});
    form.btn_rtf_Tous->click();

    QCOMPARE(driver.seen.size(), 2);
    QCOMPARE(driver.seen.at(1).text, Messages::filesProcessed(1));
    QVERIFY(fixture.readTemplate(QStringLiteral("a.rtf")).contains("patient"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("b.rtf")), letter);
    QCOMPARE(fixture.readTemplate(QStringLiteral("c.rtf")), letter);
    QVERIFY(form.Gauge1->isVisibleTo(&form));
    QVERIFY(!form.runInProgress());
}

QTEST_MAIN(TestMessageBoxes)
#include "test_message_boxes.moc"
