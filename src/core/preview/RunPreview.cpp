#include "preview/RunPreview.h"

#include "errors/AppError.h"
#include "kinds/ListKind.h"
#include "preview/OccurrenceContext.h"
#include "preview/RowEdits.h"
#include "run/FileRun.h"

#include <QFont>

#include <numeric>
#include <optional>

namespace {

// The rows a prepared file applied, each occurrence carried back to the text as it
// was read and forward to the text as it will be written (finalText).
FilePreview previewOf(const QString &path, const QList<ListPair> &pairs, const PairsResult &result,
                      const QString &finalText, int listedPerRow)
{
    QList<RowEdits> edits;
    edits.reserve(result.rows.size());
    for (const RowResult &row : result.rows)
        edits.append(RowEdits(row.spans));

    FilePreview file{path, {}};
    for (qsizetype r = 0; r < result.rows.size(); ++r) {
        const RowResult &row = result.rows.at(r);
        if (!row.applied)
            continue;
        PreviewRow shown{r, row.search, pairs.at(r).replacement, row.occurrences, {}};
        const qsizetype listed = listedPerRow < 0 ? row.spans.size() : qMin(row.spans.size(), qsizetype(listedPerRow));
        for (qsizetype i = 0; i < listed; ++i) {
            const ReplacedSpan &span = row.spans.at(i);
            TextRange source = edits.at(r).replacedBy(i);
            for (qsizetype earlier = r - 1; earlier >= 0; --earlier)
                source = edits.at(earlier).toBefore(source);
            TextRange written{span.start, span.start + span.length};
            for (qsizetype later = r + 1; later < edits.size(); ++later)
                written = edits.at(later).toAfter(written);
            const OccurrenceContext context = contextOf(finalText, written);
            shown.listed.append(
                {source.start, source.length(), span.found, context.before, context.text, context.after, span.story});
        }
        file.rows.append(std::move(shown));
    }
    return file;
}

// The rows of pairs that apply in none of files.
QList<PreviewRow> rowsWithoutOccurrence(const QList<ListPair> &pairs, const QList<FilePreview> &files)
{
    QList<bool> applied(pairs.size(), false);
    for (const FilePreview &file : files) {
        for (const PreviewRow &row : file.rows)
            applied[row.row] = true;
    }
    QList<PreviewRow> rows;
    for (qsizetype r = 0; r < pairs.size(); ++r) {
        if (!applied.at(r))
            rows.append({r, pairs.at(r).search, pairs.at(r).replacement, 0, {}});
    }
    return rows;
}

// A file on its way through the preview: nothing to write, its preview or the
// error the run would stop at.
struct PreviewedFile : RunFile
{
    FilePreview preview;
    std::optional<QString> failure;
};

// Files are previewed ahead on the run engine's threads, as a run prepares them,
// and taken in list order; a cancel stops at the file taken last.
const FileRunLimits PreviewLimits{8, 4 * 1024 * 1024, 2};

} // namespace

int FilePreview::occurrences() const
{
    return std::accumulate(rows.cbegin(), rows.cend(), 0,
                           [](int sum, const PreviewRow &row) { return sum + row.occurrences; });
}

int RunPreview::count() const
{
    return std::accumulate(changed.cbegin(), changed.cend(), 0,
                           [](int sum, const FilePreview &file) { return sum + file.appliedRows(); });
}

int RunPreview::occurrences() const
{
    return std::accumulate(changed.cbegin(), changed.cend(), 0,
                           [](int sum, const FilePreview &file) { return sum + file.occurrences(); });
}

FilePreview previewFile(const ListKind &kind, const QString &path, const QList<ListPair> &pairs,
                        const QFont &defaultFont, int listedPerRow)
{
    // Throws, as the run stops, at a text the file's bytes cannot hold.
    const std::unique_ptr<PreparedFile> file = kind.prepare(path, pairs, defaultFont);
    if (file->result.appliedRows() == 0 || !file->leftReason.isEmpty())
        return {path, {}, file->leftReason};
    return previewOf(path, pairs, file->result, file->textAfter(), listedPerRow);
}

RunPreview previewRun(const ListKind &kind, const QStringList &files, const QList<ListPair> &pairs,
                      const QFont &defaultFont, const PreviewProgress &progress, int listedPerRow)
{
    RunPreview preview;
    FileRunSteps steps;
    steps.prepare = [&](const QString &path) {
        auto file = std::make_unique<PreviewedFile>();
        file->path = path;
        file->preview.path = path;
        try {
            file->preview = previewFile(kind, path, pairs, defaultFont, listedPerRow);
        } catch (const AppError &error) {
            file->failure = error.message();
        }
        return file;
    };
    const auto seen = [&] {
        ++preview.filesSeen;
        if (progress && !progress(preview)) {
            preview.cancelled = preview.filesSeen < files.size();
            return false;
        }
        return true;
    };
    steps.committed = [&](RunFile &committed) {
        auto &file = static_cast<PreviewedFile &>(committed);
        if (file.failure)
            preview.failed.append({file.path, *file.failure});
        else if (!file.preview.leftReason.isEmpty())
            preview.left.append({file.path, file.preview.leftReason});
        else if (file.preview.rows.isEmpty())
            ++preview.unchangedFiles;
        else
            preview.changed.append(std::move(file.preview));
        return seen();
    };
    // A run's stop is only tested after a file it prepared: so is the preview's.
    steps.left = [&](const QString &path, const QString &reason) {
        preview.left.append({path, reason});
        ++preview.filesSeen;
    };
    runOverFiles(files, steps, PreviewLimits);
    preview.withoutOccurrence = rowsWithoutOccurrence(pairs, preview.changed);
    return preview;
}
