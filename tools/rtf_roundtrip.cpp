#include "errors/AppError.h"
#include "lists/ReplacementList.h"
#include "replace/TextReplace.h"
#include "rtf/RichTextFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

bool endsWithTxt(const QString &path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "rtf_roundtrip: %s\n", qPrintable(message));
    return 1;
}

bool readFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// The text list's pairs applied as "Remplacer dans le fichier ouvert" applies them:
// in order, whole words, stopping at a pair whose two texts are equal.
bool replaceAsOpenFileCommand(QTextDocument &doc, const QStringList &lines, QString *error)
{
    ReplacementList list;
    try {
        list.replaceLines(lines);
    } catch (const AppError &refused) {
        *error = refused.message();
        return false;
    }
    bool identical = false;
    for (const TextPair &pair : pairsBeforeIdentical(textPairs(list), &identical))
        replaceAllInDocument(doc, pair.search, pair.replacement, FindOption::WholeWord);
    if (identical)
        *error = QStringLiteral("Les 2 chaines sont identiques");
    return !identical;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and images of QTextDocument need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList replacements;
    while (args.size() > 2 && args[0] == QLatin1String("--replace")) {
        replacements.append(args[1]);
        args = args.mid(2);
    }
    const bool textMode = replacements.isEmpty() && args.size() == 2 && args[0] == QLatin1String("--text");
    if (!textMode && args.size() != 2)
        return fail(QStringLiteral("usage: rtf_roundtrip [--replace KEY=VALUE]... IN OUT | rtf_roundtrip --text IN"));
    const QString in = args[textMode ? 1 : 0];
    QByteArray bytes;
    if (!readFile(in, bytes))
        return fail(QStringLiteral("cannot read %1").arg(in));
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, endsWithTxt(in));
    if (textMode) {
        const QByteArray text = rtf::wholeText(doc).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    QString refused;
    if (!replaceAsOpenFileCommand(doc, replacements, &refused))
        return fail(refused);
    const QString out = args[1];
    if (!writeFile(out, rtf::saveFormatted(doc, endsWithTxt(out))))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
