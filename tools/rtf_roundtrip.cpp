#include "errors/ErrorMessage.h"
#include "files/AtomicWrite.h"
#include "files/FormattedDocument.h"
#include "files/zt32_FILE.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/ApplyPairs.h"
#include "rtf/RichTextFile.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "rtf_roundtrip: %s\n", qPrintable(message));
    return 1;
}

// Reads in, applies the text list's pairs as "Remplacer dans le fichier ouvert"
// applies them (in order, whole words, stopping at a pair whose two texts are
// equal) and writes out atomically; or, without out, prints the view's text.
int roundtrip(const QString &in, const QString &out, const QStringList &lines)
{
    const std::unique_ptr<QTextDocument> doc = formattedDocument(readWholeFile(in), in, QGuiApplication::font());
    if (out.isEmpty()) {
        const QByteArray text = rtf::wholeText(*doc).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    ReplacementList list;
    list.replaceLines(lines);
    if (applyTextPairs(*doc, textListKind().pairsOf(list), IdenticalPair::StopsTheList).identicalRow)
        return fail(Messages::IdenticalStrings);
    writeFileAtomically(out, formattedBytes(*doc, out));
    return 0;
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
    int exitCode = 0;
    const std::optional<QString> message = errorMessageOf(
        [&] { exitCode = textMode ? roundtrip(args[1], {}, {}) : roundtrip(args[0], args[1], replacements); });
    return message ? fail(*message) : exitCode;
}
