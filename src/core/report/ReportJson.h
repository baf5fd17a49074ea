#pragma once
#include <QByteArray>
#include <optional>

class RunReport;

// A run's report as the journal keeps it, to show it again after a restart: a JSON
// object with a key per part of the report, each part written and read by a
// function of its own (ReportJson.cpp), so that a part added later is one more
// pair of them. A key that is missing reads as an empty part; a key this version
// does not know is left aside.
QByteArray reportJson(const RunReport &report);
// None when the bytes are no report (damaged, or of no version this one reads).
std::optional<RunReport> reportFromJson(const QByteArray &json);
