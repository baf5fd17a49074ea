// An all-files code run killed outright (SIGKILL) in the middle: every document is
// either the former one or the finished one, byte for byte, and the next start
// leaves no temporary file in the folder. So too when the documents are written in
// place (each has a second name elsewhere): the next start finishes or takes back
// the write the kill cut short. The run goes on in a child process (this
// same program, started with TOLVAN_KILLED_RUN set to its program and template
// folders), which the test kills once a few documents are written.
#include "TestFiles.h"
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "settings/zt32_ini.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Files = 40;
const char *const ChildVariable = "TOLVAN_KILLED_RUN";

QString nameOf(int i)
{
    return QStringLiteral("f%1.rtf").arg(i, 2, 10, QLatin1Char('0'));
}

// A letter of about half a megabyte, so that each write takes a while.
QByteArray letter(int i)
{
    QByteArray body;
    for (int line = 0; line < 6000; ++line)
        body +=
            "mot " + QByteArray::number(i) + " mot mot mot mot mot mot mot mot mot mot mot mot mot mot mot\\par\r\n";
    return rtfDocument(body);
}

QByteArray finished(int i)
{
    return letter(i).replace("mot", "nom");
}

ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The child: the real window over scripted boxes (no backup), running the code list over the folder.
int runChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList folders = qEnvironmentVariable(ChildVariable).split(QLatin1Char('\n'));
    INI_SetExecutablePath(folders.value(0) + QStringLiteral("tolvan_RTF"));
    ScriptedBoxes boxes;
    boxes.answer(MsgAnswer::No);
    ScriptedPlatform platform;
    TForm1 form(boxes, platform);
    form.setJournal(Journal(folders.value(0) + QStringLiteral("journal")));
    form.show();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("mot=nom")});
    form.BTN_Remplace_CodeTOUS->click();
    return 0;
}

} // namespace

class TestKilledRun : public QObject
{
    Q_OBJECT

private slots:
    void everyDocumentFormerOrFinished_data();
    void everyDocumentFormerOrFinished();
};

void TestKilledRun::everyDocumentFormerOrFinished_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("new files") << false;
    QTest::newRow("in place (hard links)") << true;
}

void TestKilledRun::everyDocumentFormerOrFinished()
{
    QFETCH(bool, inPlace);
    WindowFixture fixture;
    QTemporaryDir secondNames;
    QList<ino_t> inodes;
    for (int i = 0; i < Files; ++i) {
        const QString path = fixture.writeTemplate(nameOf(i), letter(i));
        inodes.append(inodeOf(path));
        if (inPlace)
            QVERIFY(::link(QFile::encodeName(path).constData(),
                           QFile::encodeName(secondNames.filePath(nameOf(i))).constData())
                    == 0);
    }
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), fixture.templateFolder());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable),
                       fixture.programFolder() + QLatin1Char('\n') + fixture.templateFolder());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());

    // Killed once a few documents were replaced: a save makes a new file, a write in
    // place changes the first bytes first (the fourth begun, the first three are done).
    const QByteArray formerStart = letter(0).left(128);
    auto written = [&] {
        int count = 0;
        for (int i = 0; i < Files; ++i) {
            const QString path = QDir(fixture.templateFolder()).filePath(nameOf(i));
            if (!inPlace) {
                count += inodeOf(path) != inodes.at(i);
                continue;
            }
            QFile file(path);
            count += file.open(QIODevice::ReadOnly) && file.read(formerStart.size()) != letter(i).left(128);
        }
        return count;
    };
    const int begun = inPlace ? 4 : 3;
    QElapsedTimer waited;
    waited.start();
    while (written() < begun && child.state() == QProcess::Running && waited.elapsed() < 120000)
        QThread::msleep(1);
    QVERIFY2(child.state() == QProcess::Running, "the run ended before it could be killed");
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());

    auto formerOrFinished = [&] {
        int former = 0;
        int done = 0;
        for (int i = 0; i < Files; ++i) {
            const QByteArray bytes = fixture.readTemplate(nameOf(i));
            former += bytes == letter(i);
            done += bytes == finished(i);
            QVERIFY2(bytes == letter(i) || bytes == finished(i), qPrintable(nameOf(i)));
            if (inPlace) {
                QCOMPARE(inodeOf(QDir(fixture.templateFolder()).filePath(nameOf(i))), inodes.at(i));
                QCOMPARE(readBytes(secondNames.filePath(nameOf(i))), bytes);
            }
        }
        QVERIFY(done >= 3);
        QVERIFY(former >= 1);
    };
    // A new file is whole or absent at every moment; a write in place is made whole by the next start.
    if (!inPlace)
        formerOrFinished();

    fixture.open();
    formerOrFinished();
    QStringList names;
    for (int i = 0; i < Files; ++i)
        names.append(nameOf(i));
    QCOMPARE(
        QDir(fixture.templateFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        names);
    QVERIFY(QDir(fixture.programFolder())
                .entryList({QStringLiteral(".tolvan_RTF-ecriture-*")}, QDir::Hidden | QDir::Files)
                .isEmpty());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildVariable))
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestKilledRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_killed_run.moc"
