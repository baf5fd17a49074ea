// Drives the real window headlessly for bench/run:
//   bench_window_runs code FOLDER     all-files run of the code list
//   bench_window_runs text FOLDER     all-files run of the text list
//   bench_window_runs preview-code FOLDER, preview-text FOLDER
//                                     the preview of those runs, until its list is shown
//   bench_window_runs preview-shot FOLDER PNG KEY=VALUE...
//                                     the preview of these text pairs over FOLDER, its picture in PNG
//   bench_window_runs views FILE      load of FILE into both views
//   bench_window_runs start LIST      the window's start with LIST as both list files
//   bench_window_runs parse FILE      read FILE and parse it into a detached document
//   bench_window_runs list code|text FILE
//                                     the pairs of that run as a list file, for the command line
// Prints "seconds=<time of the command alone>" and what the run reported.
#include "files/zt32_FILE.h"
#include "kinds/CodeList.h"
#include "kinds/ListKinds.h"
#include "kinds/TextList.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/zt32_Dialogs.h"
#include "platform/PlatformServices.h"
#include "preview/PreviewDialog.h"
#include "rtf/RichTextFile.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Answers every box with its default, except the backup question, answered No
// so that the run measures the replacement alone. Keeps the last text shown and
// the time from each answer to the next box, as a user answering at once waits.
class DefaultAnswers : public MessageBoxService
{
public:
    MsgAnswer show(const MessageBoxRequest &request) override
    {
        if (shown > 0)
            waits.append(clock.nsecsElapsed() / 1e6);
        ++shown;
        lastText = request.text;
        const MsgButtons backupQuestion = MsgButton::Yes | MsgButton::No | MsgButton::Cancel;
        clock.start();
        return request.buttons == backupQuestion ? MsgButton::No : request.defaultButton;
    }
    // The waits' median and 95th percentile in milliseconds, as "median=... p95=...".
    QString waitsSummary() const
    {
        if (waits.isEmpty())
            return QStringLiteral("box_wait_ms_median=- box_wait_ms_p95=-");
        QList<double> sorted = waits;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&sorted](double share) { return sorted.at(qsizetype(share * double(sorted.size() - 1))); };
        return QStringLiteral("box_wait_ms_median=%1 box_wait_ms_p95=%2")
            .arg(at(0.5), 0, 'f', 1)
            .arg(at(0.95), 0, 'f', 1);
    }
    int shown = 0;
    QString lastText;
    QList<double> waits;
    QElapsedTimer clock;
};

class NoDesktop : public PlatformServices
{
public:
    std::optional<QFont> chooseFont(QWidget *, const QFont &, int) override { return std::nullopt; }
    QString browseFolder(QWidget *, const QString &) override { return {}; }
    bool openWithDesktop(const QString &) override { return false; }
    void terminate() override {}
};

// Ten pairs each: wildcard tags and line-break markers in some code keys.
const QStringList codePairs = {
    QStringLiteral("Times New Roman=Liberation Serif"),
    QStringLiteral("Arial=Helvetica"),
    QStringLiteral("Microsoft=Macrosoft"),
    QStringLiteral("\\fs24 =\\fs22 "),
    QStringLiteral("Normal=Plain"),
    QStringLiteral("Heading=Title"),
    QStringLiteral("{\\*\\generator [*];}={\\*\\generator tolvan;}"),
    QStringLiteral("{\\author [*]}={\\author Anonyme}"),
    QStringLiteral("\\par|\\pard=\\par|\\pard "),
    QStringLiteral("}|{=} |{"),
};
const QStringList textPairs = {
    QStringLiteral("Microsoft=Macrosoft"),
    QStringLiteral("Table=Grid"),
    QStringLiteral("Document=Record"),
    QStringLiteral("Page=Leaf"),
    QStringLiteral("Text=Words"),
    QStringLiteral("Hello=Howdy"),
    QStringLiteral("Heading=Title"),
    QStringLiteral("font=typeface"),
    QStringLiteral("Introduction|=Preface|"),
    QStringLiteral("control word=keyword"),
};

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// The window shown on folder, with the list of a run filled in.
struct BenchWindow
{
    BenchWindow(bool code, const QString &folder)
    {
        INI_SetExecutablePath(program.filePath(QStringLiteral("tolvan_RTF")));
        INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), QFileInfo(folder).absoluteFilePath());
        form = std::make_unique<TForm1>(boxes, desktop);
        form->show();
        QCoreApplication::processEvents();
        (code ? form->ValueListEditor2 : form->ValueListEditor1)->Strings().replaceLines(code ? codePairs : textPairs);
        boxes.shown = 0;
    }
    QTemporaryDir program;
    DefaultAnswers boxes;
    NoDesktop desktop;
    std::unique_ptr<TForm1> form; // made once the settings lead to the folder
};

int runFolderCommand(bool code, const QString &folder)
{
    BenchWindow window(code, folder);
    TForm1 &form = *window.form;
    const double seconds =
        timed([&] { form.guarded([&] { code ? form.BTN_Remplace_CodeTOUSClick() : form.btn_rtf_TousClick(); }); });
    std::printf("seconds=%.3f boxes=%d %s last=\"%s\"\n", seconds, window.boxes.shown,
                qPrintable(window.boxes.waitsSummary()), qPrintable(window.boxes.lastText.simplified()));
    return 0;
}

// Starts the preview of a list and waits for its end.
PreviewDialog &preview(TForm1 &form, bool code)
{
    form.guarded([&] { form.showPreview(code ? codeListKind() : textListKind()); });
    PreviewDialog *dialog = form.previewDialog();
    QEventLoop loop;
    QObject::connect(dialog, &PreviewDialog::finished, &loop, &QEventLoop::quit);
    if (dialog->isWorking())
        loop.exec();
    return *dialog;
}

int previewFolder(bool code, const QString &folder)
{
    BenchWindow window(code, folder);
    TForm1 &form = *window.form;
    const double seconds = timed([&] { preview(form, code); });
    const RunPreview &preview = form.previewDialog()->result();
    std::printf("seconds=%.3f count=%d occurrences=%d unchanged=%d failed=%d\n", seconds, preview.count(),
                preview.occurrences(), preview.unchangedFiles, int(preview.failed.size()));
    return 0;
}

int openDocument(bool views, const QString &file)
{
    double seconds;
    if (views) {
        TJvRichEdit rich(TJvRichEdit::Mode::RichText);
        TJvRichEdit code(TJvRichEdit::Mode::PlainText);
        seconds = timed([&] {
            rich.loadFromFile(file);
            code.loadFromFile(file);
        });
    } else {
        QTextDocument document;
        seconds = timed([&] { rtf::loadFormatted(document, readWholeFile(file), false); });
    }
    std::printf("seconds=%.3f\n", seconds);
    return 0;
}

// The window's creation and first showing, both lists read from the list file LIST.
int startWithList(const QString &list)
{
    QTemporaryDir program;
    QTemporaryDir folder;
    INI_SetExecutablePath(program.filePath(QStringLiteral("tolvan_RTF")));
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), folder.path());
    for (const ListKind *kind : listKinds()) {
        if (!QFile::copy(list, program.filePath(kind->listFileName))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(list));
            return 1;
        }
    }
    DefaultAnswers boxes;
    NoDesktop desktop;
    std::unique_ptr<TForm1> form;
    const double seconds = timed([&] {
        form = std::make_unique<TForm1>(boxes, desktop);
        form->show();
        QCoreApplication::processEvents();
    });
    std::printf("seconds=%.3f rows=%d,%d boxes=%d\n", seconds, form->ValueListEditor1->Strings().count(),
                form->ValueListEditor2->Strings().count(), boxes.shown);
    return 0;
}

int previewPicture(const QString &folder, const QString &png, const QStringList &pairs)
{
    BenchWindow window(false, folder);
    window.form->ValueListEditor1->Strings().replaceLines(pairs);
    PreviewDialog &dialog = preview(*window.form, false);
    dialog.resize(900, 560);
    QCoreApplication::processEvents();
    if (!dialog.grab().save(png)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
        return 1;
    }
    return 0;
}

// The pairs the window's runs apply, as a list file the command line reads.
int writeList(bool code, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(encodeListFile(code ? codePairs : textPairs, ListEncoding::Utf8)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (args.size() == 3 && (mode == QLatin1String("code") || mode == QLatin1String("text")))
        return runFolderCommand(mode == QLatin1String("code"), args.at(2));
    if (args.size() == 3 && (mode == QLatin1String("preview-code") || mode == QLatin1String("preview-text")))
        return previewFolder(mode == QLatin1String("preview-code"), args.at(2));
    if (args.size() >= 5 && mode == QLatin1String("preview-shot"))
        return previewPicture(args.at(2), args.at(3), args.mid(4));
    if (args.size() == 3 && (mode == QLatin1String("views") || mode == QLatin1String("parse")))
        return openDocument(mode == QLatin1String("views"), args.at(2));
    if (args.size() == 3 && mode == QLatin1String("start"))
        return startWithList(args.at(2));
    if (args.size() == 4 && mode == QLatin1String("list")
        && (args.at(2) == QLatin1String("code") || args.at(2) == QLatin1String("text")))
        return writeList(args.at(2) == QLatin1String("code"), args.at(3));
    std::fprintf(stderr, "usage: bench_window_runs code|text|preview-code|preview-text FOLDER | views|parse FILE\n"
                         "       bench_window_runs start LIST | list code|text FILE\n"
                         "       bench_window_runs preview-shot FOLDER PNG KEY=VALUE...\n");
    return 2;
}
