/*
 * Writes a run report as compact JSON and rebuilds an equivalent report from it. Each structured
 * part has a writer and a reader that must agree on key names and on positions inside the small
 * arrays. Reading refuses the whole text for a parse error, another format number or an unknown
 * command. Past that check it is lenient: a missing or mistyped value becomes an empty text, a
 * zero or an empty array, and the parts are replayed through the report's own setters and adders.
 */
#include "report/ReportJson.h"

#include "report/RunReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Stored in every report and compared for equality on reading, so raising it makes all reports
// stored before unreadable.
constexpr int ReportFormat = 1;

const QString FormatKey = QStringLiteral("format");
const QString CommandKey = QStringLiteral("command");
const QString FolderKey = QStringLiteral("folder");
const QString EndKey = QStringLiteral("end");
const QString UnchangedKey = QStringLiteral("unchanged");
const QString WrittenKey = QStringLiteral("written");
const QString LeftKey = QStringLiteral("left");
const QString FailedKey = QStringLiteral("failed");
const QString NotReachedKey = QStringLiteral("notReached");
const QString ListKey = QStringLiteral("list");

// One table serves both directions, so a new RunEnd value needs a single entry here to be both
// written and read.
const QList<std::pair<RunEnd, QString>> &endNames()
{
    static const QList<std::pair<RunEnd, QString>> names{{RunEnd::Complete, QStringLiteral("complete")},
                                                         {RunEnd::Stopped, QStringLiteral("stopped")},
                                                         {RunEnd::Failed, QStringLiteral("failed")}};
    return names;
}

QJsonValue endToJson(RunEnd end)
{
    for (const auto &[value, name] : endNames()) {
        if (value == end)
            return name;
    }
    // An end without an entry is stored as a JSON null, which endFromJson then reads as Complete.
    return {};
}

RunEnd endFromJson(const QJsonValue &json)
{
    for (const auto &[value, name] : endNames()) {
        if (name == json.toString())
            return value;
    }
    // A missing key lands here too: toString() gives an empty text for it, and no name is empty.
    return RunEnd::Complete;
}

// Each place is a two-element array, such as ["Body", 2]. An array keeps the order of the places,
// which an object would lose by sorting its keys.
QJsonArray placesToJson(const OccurrencePlaces &places)
{
    QJsonArray array;
    for (const auto &[story, occurrences] : places)
        array.append(QJsonArray{story, occurrences});
    return array;
}

OccurrencePlaces placesFromJson(const QJsonArray &array)
{
    OccurrencePlaces places;
    for (const QJsonValue &value : array) {
        const QJsonArray place = value.toArray();
        // at() past the end gives an undefined value, so a place that is too short reads as an
        // empty text or a count of 0 instead of failing.
        places.append({place.at(0).toString(), place.at(1).toInt()});
    }
    return places;
}

// Row numbers are not stored with the pairs: a pair's position is the number that the "row" values
// of the written files refer to, so the order must be kept.
QJsonArray listToJson(const QList<ListPair> &pairs)
{
    QJsonArray array;
    for (const ListPair &pair : pairs)
        array.append(QJsonArray{pair.search, pair.replacement});
    return array;
}

QList<ListPair> listFromJson(const QJsonArray &array)
{
    QList<ListPair> pairs;
    for (const QJsonValue &value : array) {
        const QJsonArray pair = value.toArray();
        // A malformed entry still adds a pair, with empty texts, so that the pairs after it keep
        // their row numbers.
        pairs.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    return pairs;
}

QJsonArray writtenToJson(const QList<ReportFile> &files)
{
    QJsonArray array;
    for (const ReportFile &file : files) {
        QJsonArray rows;
        for (const ReportRow &row : file.rows)
            rows.append(QJsonObject{{QStringLiteral("row"), row.row},
                                    {QStringLiteral("search"), row.search},
                                    {QStringLiteral("replacement"), row.replacement},
                                    {QStringLiteral("occurrences"), row.occurrences},
                                    {QStringLiteral("places"), placesToJson(row.places)}});
        array.append(QJsonObject{{QStringLiteral("path"), file.path}, {QStringLiteral("rows"), rows}});
    }
    return array;
}

// Adds each file through the addWritten overload that takes a finished ReportFile. That one leaves
// the list alone, so the list restored by setList stays in force.
void writtenFromJson(const QJsonArray &array, RunReport &report)
{
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        ReportFile file{object.value(QStringLiteral("path")).toString(), {}};
        for (const QJsonValue &rowValue : object.value(QStringLiteral("rows")).toArray()) {
            const QJsonObject row = rowValue.toObject();
            // The row is stored counted from 0, as in ReportRow, and read with toInteger because
            // it is a qsizetype; the occurrences are a plain int.
            file.rows.append({qsizetype(row.value(QStringLiteral("row")).toInteger()),
                              row.value(QStringLiteral("search")).toString(),
                              row.value(QStringLiteral("replacement")).toString(),
                              row.value(QStringLiteral("occurrences")).toInt(),
                              placesFromJson(row.value(QStringLiteral("places")).toArray())});
        }
        report.addWritten(std::move(file));
    }
}

QJsonArray whyToJson(const QList<FailedFile> &files)
{
    QJsonArray array;
    for (const FailedFile &file : files)
        array.append(QJsonObject{{QStringLiteral("path"), file.path}, {QStringLiteral("reason"), file.reason}});
    return array;
}

// The files left and the files failed have the same shape in JSON, so the caller's add decides
// which of the two lists an entry goes to.
template <typename Add> void whyFromJson(const QJsonArray &array, Add add)
{
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        add(object.value(QStringLiteral("path")).toString(), object.value(QStringLiteral("reason")).toString());
    }
}

} // namespace

QByteArray reportJson(const RunReport &report)
{
    const QJsonObject object{{FormatKey, ReportFormat},
                             {CommandKey, keyOf(report.command())},
                             {FolderKey, report.folder()},
                             {EndKey, endToJson(report.end())},
                             {UnchangedKey, report.unchangedFiles()},
                             {WrittenKey, writtenToJson(report.written())},
                             {LeftKey, whyToJson(report.left())},
                             {FailedKey, whyToJson(report.failed())},
                             {NotReachedKey, QJsonArray::fromStringList(report.notReached())},
                             {ListKey, listToJson(report.rowsLookedFor())}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RunReport> reportFromJson(const QByteArray &json)
{
    QJsonParseError error;
    // After a parse error the object is simply empty, so the key can be looked up before the error
    // is tested below.
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    const std::optional<DocumentCommand> command = documentCommandFromKey(object.value(CommandKey).toString());
    // A missing format number reads as 0, which is not ReportFormat, so valid JSON of some other
    // kind is refused as well.
    if (error.error != QJsonParseError::NoError || object.value(FormatKey).toInt() != ReportFormat || !command)
        return std::nullopt;
    RunReport report(*command, object.value(FolderKey).toString());
    // The rows that applied nowhere are not stored as such; rowsWithoutOccurrence works them out
    // again from this list and the written files.
    report.setList(listFromJson(object.value(ListKey).toArray()));
    report.setEnd(endFromJson(object.value(EndKey)));
    // The count starts at zero in a new report, and a negative stored number is taken as 0 rather
    // than subtracted.
    report.addUnchanged(qMax(0, object.value(UnchangedKey).toInt()));
    writtenFromJson(object.value(WrittenKey).toArray(), report);
    whyFromJson(object.value(LeftKey).toArray(),
                [&](const QString &path, const QString &reason) { report.addLeft(path, reason); });
    whyFromJson(object.value(FailedKey).toArray(),
                [&](const QString &path, const QString &reason) { report.addFailed(path, reason); });
    for (const QJsonValue &path : object.value(NotReachedKey).toArray())
        report.addNotReached(path.toString());
    return report;
}
