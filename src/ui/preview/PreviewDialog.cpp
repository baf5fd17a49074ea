/*
 * Runs a preview on a job and shows it as a tree of files, list rows and occurrences above a
 * summary. start() drops the former job, resets the widgets and connects a new one; changed files
 * enter the tree as the job reports them, and showResult() adds the rest, the files left or
 * failed, and the summary. m_filesListed joins the two phases, so that a file is not listed twice.
 * m_request stays in place after the job ends, because the summary and activate() still read it.
 */
#include "preview/PreviewDialog.h"

#include "kinds/ListKind.h"
#include "messages/Messages.h"
#include "preview/ContextDelegate.h"
#include "preview/PreviewJob.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// The order must match the header labels set in the constructor and the texts item() passes to a
// new row.
enum Column { LabelColumn, CountColumn, PlaceColumn, TextColumn };

// Roles of an occurrence's item: where it stands and what stands there.
enum Role { PathRole = Qt::UserRole + 1, StartRole, LengthRole, FoundRole };

// The summary's lines shown at once; more scroll.
constexpr int SummaryLines = 8;
// Items above this number are shown folded to their files.
constexpr int UnfoldedItems = 400;
// Files the preview may run past the progress the window has shown (see PreviewJob).
constexpr qsizetype PreviewLead = 16;

// A text on one line, its line breaks written as the lists write them.
QString oneLine(QString text)
{
    // The pair goes first: taken singly, CR and LF would give two bars for one line break. A CR LF
    // between a and b gives a|b.
    text.replace(QLatin1String("\r\n"), QLatin1String("|"));
    text.replace(u'\r', u'|');
    text.replace(u'\n', u'|');
    text.replace(QChar::ParagraphSeparator, u'|');
    text.replace(QChar::LineSeparator, u'|');
    text.replace(u'\t', u' ');
    return text;
}

// With a null parent the item belongs to no tree until the caller adds it. The place column starts
// empty; fileItem() fills it for an occurrence that has a named place.
QTreeWidgetItem *item(QTreeWidgetItem *parent, const QString &label, const QString &count = {},
                      const QString &text = {})
{
    auto *made = new QTreeWidgetItem(parent, {label, count, {}, text});
    made->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
    return made;
}

} // namespace

PreviewDialog::PreviewDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(QStringLiteral("Aper\u00e7u des remplacements"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    resize(760, 480);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("PreviewHeading"));
    m_heading->setWordWrap(true);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PreviewProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progression de l'aper\u00e7u"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PreviewStatus"));
    m_stop = new QPushButton(QStringLiteral("&Arr\u00eater"), this);
    m_stop->setObjectName(QStringLiteral("PreviewStop"));
    m_stop->setAccessibleName(QStringLiteral("Arr\u00eater l'aper\u00e7u"));
    m_stop->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_status);
    progressRow->addWidget(m_stop);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("PreviewTree"));
    m_tree->setAccessibleName(QStringLiteral("Remplacements pr\u00e9vus"));
    m_tree->setAccessibleDescription(QStringLiteral(
        "Par fichier, chaque ligne de la liste qui s'appliquerait et chaque occurrence dans son contexte ; "
        "Entr\u00e9e ou un double-clic ouvre le fichier sur l'occurrence"));
    m_tree->setHeaderLabels({QStringLiteral("Fichier, ligne de la liste, texte trouv\u00e9"),
                             QStringLiteral("Occurrences"), Messages::PreviewPlaceColumn,
                             QStringLiteral("Texte apr\u00e8s remplacement")});
    // Spares the view from measuring every item. It suits rows of one line, which is what
    // oneLine() makes of the found texts and their contexts.
    m_tree->setUniformRowHeights(true);
    m_tree->setAlternatingRowColors(true);
    // A view does not take ownership of its delegate, so the tree is made its parent to free it.
    m_tree->setItemDelegateForColumn(TextColumn, new ContextDelegate(m_tree));
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(LabelColumn, 240);
    m_tree->setColumnWidth(CountColumn, 90);
    m_tree->setColumnWidth(PlaceColumn, 150);
    // The signal comes for files, list rows and notes too; activate() sorts out the occurrences.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *activated) { activate(activated); });

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("PreviewSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_close = buttons->button(QDialogButtonBox::Close);
    m_close->setText(QStringLiteral("&Fermer"));
    m_close->setObjectName(QStringLiteral("PreviewClose"));
    m_close->setAccessibleName(QStringLiteral("Fermer l'aper\u00e7u"));
    // Push buttons in a dialog are auto-default, so an Enter that the tree passes on could also
    // press one of them. Both buttons give that up, which leaves Enter to the tree.
    m_close->setAutoDefault(false);
    m_stop->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_job)
            m_job->cancel();
        // The cancel takes effect when the work next reports, not at once. The button is disabled
        // meanwhile to show that the click was taken; showResult() hides it once the job has
        // finished.
        m_stop->setEnabled(false);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(progressRow);
    layout->addWidget(m_tree, 1);
    // A summary that names many rows of the list scrolls rather than squeezing the tree.
    auto *summaryArea = new QScrollArea(this);
    summaryArea->setObjectName(QStringLiteral("PreviewSummaryArea"));
    summaryArea->setAccessibleName(Messages::PreviewSummaryName);
    summaryArea->setFocusPolicy(Qt::NoFocus); // the summary's text takes the focus itself
    summaryArea->setWidget(m_summary);
    // The area gives the label its own width, so the words wrap to it and only the height can
    // overflow.
    summaryArea->setWidgetResizable(true);
    summaryArea->setFrameShape(QFrame::NoFrame);
    summaryArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summaryArea = summaryArea;
    layout->addWidget(summaryArea);
    layout->addWidget(buttons);
}

// Jobs are children of the dialog, also a cancelled one that has not ended yet. Their destructor
// cancels and waits for the thread, so destroying the dialog can block until the file in progress
// is done.
PreviewDialog::~PreviewDialog() = default;

bool PreviewDialog::isWorking() const
{
    // m_job stays set after the job has finished, so the pointer alone does not tell that work is
    // going on.
    return m_job && m_job->isRunning();
}

void PreviewDialog::start(const PreviewRequest &request)
{
    // A job still at work is cancelled and freed once its thread has ended.
    if (m_job) {
        // Disconnected before the cancel: reports of the old job still in the event queue would
        // otherwise add its files to the new preview's tree. Deleting the job here instead would
        // block the window, since its destructor waits for the thread.
        m_job->disconnect(this);
        m_job->cancel();
        connect(m_job, &PreviewJob::finished, m_job, &QObject::deleteLater);
        // A finished job will not emit finished() again, so the connection above would never free
        // it. The running flag is cleared on the window's thread, so it cannot change between the
        // connection and this test.
        if (!m_job->isRunning())
            m_job->deleteLater();
        m_job = nullptr;
    }
    m_request = request;
    m_result = {};
    m_tree->clear();
    // Shown once an occurrence stands in a named place: the code list's text has none.
    m_tree->setColumnHidden(PlaceColumn, true);
    // Must go back to 0 together with the tree, otherwise showResult() would skip files of the new
    // preview.
    m_filesListed = 0;
    m_summary->clear();
    fitSummary();
    m_heading->setText(
        QStringLiteral("%1 appliqu\u00e9e aux %2 fichier(s) de %3. L'aper\u00e7u ne modifie aucun fichier.")
            .arg(request.kind->listName)
            .arg(request.files.size())
            .arg(QDir::toNativeSeparators(request.folder)));
    // With no files the range is 0 to 0, which Qt draws as a busy bar until showResult() hides it.
    m_progress->setRange(0, int(request.files.size()));
    m_progress->setValue(0);
    m_progress->show();
    m_status->setText(QStringLiteral("0 / %1").arg(request.files.size()));
    m_status->show();
    m_stop->setEnabled(true);
    m_stop->show();

    // The parts of the request are captured by value, because the work runs on the job's thread
    // while another start() may replace m_request. The kind is copied as a pointer only: what it
    // points to must outlive the job.
    m_job = new PreviewJob(
        [kind = request.kind, files = request.files, pairs = request.pairs, font = request.defaultFont,
         left = request.left](const PreviewProgress &progress) {
            RunPreview preview = previewRun(*kind, files, pairs, font, progress);
            // Files left before the run come first, ahead of those the run itself leaves.
            preview.left = left + preview.left;
            return preview;
        },
        PreviewLead, this);
    // Listed as found: a long list is not all built at the end, while the window waits.
    connect(m_job, &PreviewJob::changedFilesFound, this, [this](const QList<FilePreview> &files) {
        for (const FilePreview &file : files)
            m_tree->addTopLevelItem(fileItem(file));
        m_filesListed += files.size();
    });
    connect(m_job, &PreviewJob::progressed, this, [this](qsizetype seen) {
        // The bar and its label move only when a frame is due, so they may lag behind the work.
        // The signal below goes out with every report, drawn or not.
        if (m_progressFrames.due()) {
            m_progress->setValue(int(seen));
            m_status->setText(QStringLiteral("%1 / %2").arg(seen).arg(m_request.files.size()));
            m_progressFrames.shown();
        }
        emit progressed(seen);
    });
    connect(m_job, &PreviewJob::finished, this, [this](const RunPreview &preview, const QString &error) {
        // Stored before finished() is emitted, so that a listener can already read result().
        m_result = preview;
        showResult(preview, error);
        emit finished();
    });
    m_job->start();
}

void PreviewDialog::reject()
{
    // Closing does not wait for the job. A cancelled job still emits finished(), so a dialog that
    // is hidden but not destroyed gets its result and passes the signal on.
    if (m_job)
        m_job->cancel();
    QDialog::reject();
}

// Called once for a job that went through, was cancelled or ended on an error. In the last case
// the preview is empty, because the job stores a result only when the work returns; files listed
// on the way stay in the tree.
void PreviewDialog::showResult(const RunPreview &preview, const QString &error)
{
    m_progress->hide();
    m_status->hide();
    m_stop->hide();

    // Holds back repainting while items are added and unfolded; it has to be turned on again
    // below, or the tree would stay frozen.
    m_tree->setUpdatesEnabled(false);
    // Adds only what the reports have not brought: with 10 changed files and 7 listed, the last 3.
    // This relies on the reports following the order of preview.changed. When all are listed, or
    // after an error, mid() gives an empty list.
    for (const FilePreview &file : preview.changed.mid(m_filesListed))
        m_tree->addTopLevelItem(fileItem(file));
    for (const FailedFile &left : preview.left) {
        auto *leftItem = item(nullptr, QFileInfo(left.path).fileName(), {}, oneLine(left.reason));
        leftItem->setIcon(LabelColumn, style()->standardIcon(QStyle::SP_MessageBoxInformation));
        leftItem->setToolTip(LabelColumn, QDir::toNativeSeparators(left.path));
        m_tree->addTopLevelItem(leftItem);
    }
    // Neither these items nor those of the left files get a PathRole, so they cannot be activated
    // and are passed over in the search for the first occurrence.
    for (const FailedFile &failed : preview.failed) {
        auto *failedItem = item(nullptr, QFileInfo(failed.path).fileName(), {},
                                QStringLiteral("Le remplacement s'arr\u00eaterait ici : ") + oneLine(failed.reason));
        failedItem->setIcon(LabelColumn, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        failedItem->setToolTip(TextColumn, failed.reason);
        failedItem->setToolTip(LabelColumn, QDir::toNativeSeparators(failed.path));
        m_tree->addTopLevelItem(failedItem);
    }
    // Items of all levels count, not just files: one file with 2 list rows of 3 occurrences each
    // makes 1 + 2 + 6 = 9. At 400 the tree is unfolded, at 401 it stays folded.
    int items = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        ++items;
    if (items <= UnfoldedItems)
        m_tree->expandAll();
    m_tree->setUpdatesEnabled(true);

    // The first occurrence is current, so that Enter opens it at once.
    QTreeWidgetItemIterator first(m_tree);
    while (*first && !(*first)->data(LabelColumn, PathRole).isValid())
        ++first;
    // Without any occurrence the first top item is taken, for instance a failed file. In an empty
    // tree topLevelItem(0) is null and no item becomes current.
    m_tree->setCurrentItem(*first ? *first : m_tree->topLevelItem(0));

    QStringList lines;
    // An error is named ahead of a cancel, since it is the reason why the counts below stop short.
    if (!error.isEmpty())
        lines << QStringLiteral("L'aper\u00e7u s'est arr\u00eat\u00e9 sur une erreur : ") + oneLine(error);
    else if (preview.cancelled)
        lines << QStringLiteral("Aper\u00e7u arr\u00eat\u00e9 apr\u00e8s %1 fichier(s) sur %2 : les nombres ne "
                                "portent que sur ceux-l\u00e0.")
                     .arg(preview.filesSeen)
                     .arg(m_request.files.size());
    const QString toChange = QStringLiteral("%1 fichier(s) \u00e0 modifier, %2 occurrence(s) \u00e0 remplacer")
                                 .arg(preview.changed.size())
                                 .arg(preview.occurrences());
    // A run ends at the first file it cannot do: its count is then not the one above.
    if (preview.failed.isEmpty())
        lines << toChange
                     + QStringLiteral(" ; le remplacement annoncera \u00ab %1 \u00bb.")
                           .arg(Messages::filesProcessed(preview.count()));
    else
        lines << toChange + u'.';
    QString unchanged = QStringLiteral("%1 fichier(s) sans remplacement.").arg(preview.unchangedFiles);
    // Some kinds write every file they process, so a file without a replacement is still saved.
    // The summary says so only when there are such files.
    if (m_request.kind->writesUnchangedFiles && preview.unchangedFiles > 0)
        unchanged += QStringLiteral(" Le remplacement dans %1 les enregistre aussi, sans changer leur texte.")
                         .arg(m_request.kind->replacedIn);
    lines << unchanged;
    if (!preview.left.isEmpty())
        lines << Messages::previewLeftFiles(int(preview.left.size()));
    // The number of these lines grows with the list, which is why the area is capped and scrolls.
    for (const PreviewRow &row : preview.withoutOccurrence)
        lines << Messages::rowWithoutOccurrence(row.row, row.search);
    if (!preview.failed.isEmpty())
        lines << QStringLiteral("Le remplacement s'arr\u00eaterait au fichier \u00ab %1 \u00bb (%2 fichier(s) en "
                                "erreur, voir la liste).")
                     .arg(QFileInfo(preview.failed.constFirst().path).fileName())
                     .arg(preview.failed.size());
    m_summary->setText(lines.join(u'\n'));
    // The height is worked out from the text, so this has to follow setText().
    fitSummary();
    m_tree->setFocus();
}

// The summary's area as tall as its text at the area's width, up to SummaryLines: the
// label's own size hint guesses a width, which left a gap under the tree.
void PreviewDialog::fitSummary()
{
    // The height depends on where the words wrap, hence the viewport's width. With a line spacing
    // of 16 the cap is 128: a text 80 high gets 80, one of 200 gets 128 and scrolls. An empty text
    // counts as 0, so the area takes no room while a preview runs.
    const int text = m_summary->text().isEmpty() ? 0 : m_summary->heightForWidth(m_summaryArea->viewport()->width());
    m_summaryArea->setFixedHeight(qMin(text, fontMetrics().lineSpacing() * SummaryLines));
}

void PreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A new width can wrap the summary into more or fewer lines, so its height is worked out
    // again.
    fitSummary();
}

// Builds the file's whole branch before it enters the tree. The caller must add the returned item,
// which hands its ownership to the tree. The one effect on the tree itself is to show the place
// column when an occurrence needs it.
QTreeWidgetItem *PreviewDialog::fileItem(const FilePreview &file)
{
    auto *top = item(nullptr, QFileInfo(file.path).fileName(), QString::number(file.occurrences()),
                     QStringLiteral("%1 ligne(s) de la liste").arg(file.appliedRows()));
    top->setToolTip(LabelColumn, QDir::toNativeSeparators(file.path));
    for (const PreviewRow &row : file.rows) {
        // Rows are numbered from 0 in the preview and from 1 on screen.
        auto *rowItem = item(top, QStringLiteral("Ligne %1").arg(row.row + 1), QString::number(row.occurrences),
                             oneLine(row.search) + QStringLiteral(" \u2192 ") + oneLine(row.replacement));
        for (const PreviewOccurrence &occurrence : row.listed) {
            const QString before = oneLine(occurrence.before);
            const QString replacement = oneLine(occurrence.replacement);
            const QString after = oneLine(occurrence.after);
            auto *occurrenceItem = item(rowItem, oneLine(occurrence.found), {}, before + replacement + after);
            if (!occurrence.story.isEmpty()) {
                occurrenceItem->setText(PlaceColumn, occurrence.story);
                // One named place is enough to show the column; it then stays until the next
                // start() hides it.
                m_tree->setColumnHidden(PlaceColumn, false);
            }
            occurrenceItem->setData(LabelColumn, PathRole, file.path);
            occurrenceItem->setData(LabelColumn, StartRole, occurrence.start);
            occurrenceItem->setData(LabelColumn, LengthRole, occurrence.length);
            // Kept with its line breaks, unlike the label, which shows the oneLine() form: whoever
            // receives the occurrence needs the text as it stands in the file.
            occurrenceItem->setData(LabelColumn, FoundRole, occurrence.found);
            occurrenceItem->setData(TextColumn, ContextDelegate::BeforeRole, before);
            occurrenceItem->setData(TextColumn, ContextDelegate::ReplacementRole, replacement);
            occurrenceItem->setData(TextColumn, ContextDelegate::AfterRole, after);
            occurrenceItem->setToolTip(TextColumn, before + replacement + after);
        }
        // A list row may count more occurrences than it lists: with 50 counted and 20 listed, a
        // last item tells of 30 more. When all are listed the difference is 0 and no item is
        // added.
        if (const int unlisted = row.occurrences - int(row.listed.size()); unlisted > 0)
            item(rowItem, QStringLiteral("\u2026 et %1 autre(s) occurrence(s)").arg(unlisted));
    }
    return top;
}

void PreviewDialog::activate(QTreeWidgetItem *activated)
{
    // Only occurrence items carry a PathRole. Activating a file, a list row or a note ends here.
    if (!activated || !activated->data(LabelColumn, PathRole).isValid())
        return;
    // The kind comes from m_request, which matches the tree because start() replaces the one and
    // clears the other together.
    emit occurrenceActivated({activated->data(LabelColumn, PathRole).toString(), m_request.kind,
                              activated->data(LabelColumn, StartRole).value<qsizetype>(),
                              activated->data(LabelColumn, LengthRole).value<qsizetype>(),
                              activated->data(LabelColumn, FoundRole).toString()});
}
