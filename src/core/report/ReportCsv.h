#pragma once
#include <QByteArray>
#include <QString>

class RunReport;

// A run's report as a CSV file (RFC 4180) that spreadsheet programs open as it is:
// UTF-8 with a byte-order mark, so that accents read right; fields separated by
// semicolons, as spreadsheet programs in French expect (the comma is their decimal
// mark); lines ending in CR LF; a field holding a semicolon, a quote or a line break
// between double quotes, its quotes doubled.
//
// One header row, then one line per row of the list applied to a file written, one
// line for a file written without a row applied, one per file left as it was, one
// per file that failed, one per file the run never reached and one per row of the
// list that applied in no file:
//   Fichier       the file's full path (empty for a row that applied nowhere)
//   Résultat      "écrit", "laissé tel quel", "échec", "non traité" or "aucune occurrence"
//   Ligne         the row of the list, from 1 (empty without a row)
//   Recherche     the text looked for (a wildcard key as resolved in that file)
//   Remplacement  the text put in its place
//   Occurrences   how many occurrences the row replaced in the file
//   Motif         why a file was left as it was or failed
//   Emplacements  where in the file they stood, for the text list: "Corps du texte : 2 ;
//                 En-tête : 1" (occurrencePlaces)
// A text field that begins with "=", "+", "-", "@", a tab or a CR is written with an
// apostrophe before it, so that a spreadsheet program shows it and never runs it as
// a formula.
QByteArray reportCsv(const RunReport &report);

// Writes reportCsv to path whole or not at all; AppError names the file and the cause.
void saveReportCsv(const RunReport &report, const QString &path);
