#include "rtf/KeptProperties.h"
#include "rtf/RichTextFile.h"
#include "rtf/Stories.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

// Every shared RTF document survives read, write, read again, every story with it.
class RtfCorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int count(const QByteArray &bytes, const char *pattern)
{
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QLatin1String(pattern))));
}

// Field instructions in order: the first word after each \fldinst.
QStringList fieldKinds(const QByteArray &bytes)
{
    static const QRegularExpression fldinst(QStringLiteral("\\\\fldinst[^A-Za-z]*?([A-Z]+)"));
    QStringList kinds;
    auto match = fldinst.globalMatch(QString::fromLatin1(bytes));
    while (match.hasNext())
        kinds.append(match.next().captured(1));
    return kinds;
}

// Each story: what it is and its text.
QStringList storiesOf(const QTextDocument &doc)
{
    QStringList stories;
    for (const QTextFrame *frame : rtf::storyFrames(doc)) {
        const rtf::StoryPlace place = rtf::storyOf(*frame);
        QTextCursor text(const_cast<QTextDocument *>(&doc));
        text.setPosition(frame->firstPosition());
        text.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        stories.append(QStringLiteral("%1/%2/%3: ").arg(int(place.kind)).arg(place.section).arg(place.number)
                       + text.selectedText());
    }
    return stories;
}

// As though every story had been edited: each is made again from its frame.
void forgetStoriesAsRead(QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (!rtf::isStoryFrame(frame))
            continue;
        QTextFrameFormat format = frame->frameFormat();
        format.clearProperty(rtf::Kept::StoryFingerprint);
        frame->setFrameFormat(format);
    }
}

} // namespace

void RtfCorpusTest::roundTrip_data()
{
    QTest::addColumn<QString>("path");
    const QString shared = QStringLiteral(TOLVAN_SHARED_DIR);
    for (const QString &folder : {shared + "/corpus", shared + "/templates"}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
                files.append(path);
        }
        files.sort();
        for (const QString &path : files)
            QTest::newRow(qPrintable(path.mid(shared.size() + 1))) << path;
    }
}

void RtfCorpusTest::roundTrip()
{
    QFETCH(QString, path);
    const QByteArray original = readAll(path);
    QTextDocument first;
    rtf::loadFormatted(first, original, false);
    const QByteArray written = rtf::saveFormatted(first, false);
    QTextDocument second;
    rtf::loadFormatted(second, written, false);
    // Text-exact: the view shows the same text, blanks and line breaks included.
    QCOMPARE(rtf::wholeText(second), rtf::wholeText(first));
    QCOMPARE(storiesOf(second), storiesOf(first));
    // Stories made again from their frames read back the same too.
    QTextDocument remade;
    rtf::loadFormatted(remade, written, false);
    forgetStoriesAsRead(remade);
    QTextDocument third;
    rtf::loadFormatted(third, rtf::saveFormatted(remade, false), false);
    QCOMPARE(storiesOf(third), storiesOf(first));
    QCOMPARE(rtf::wholeText(third), rtf::wholeText(first));
    // Its \\bin data was damaged by a text conversion: braces inside it close groups early.
    if (path.endsWith(QLatin1String("tika/testBinControlWord.rtf")))
        QEXPECT_FAIL("", "binary data holding braces no longer matches its \\bin length", Abort);
    QCOMPARE(rtf::saveFormatted(second, false), written);
    if (!rtf::looksLikeRtf(original))
        return;
    QCOMPARE(fieldKinds(written), fieldKinds(original));
    QCOMPARE(count(written, "\\\\pict[^u]"), count(original, "\\\\pict[^u]"));
    QCOMPARE(count(written, "\\{\\\\(header|footer)[lrf]?[^a-z]"),
             count(original, "\\{\\\\(header|footer)[lrf]?[^a-z]"));
    QVERIFY(count(written, "\\\\cell[^x]") >= count(original, "\\\\cell[^x]"));
    QVERIFY(count(written, "\\\\row[^d]") >= count(original, "\\\\row[^d]"));
}

QTEST_MAIN(RtfCorpusTest)
#include "tst_rtf_corpus.moc"
