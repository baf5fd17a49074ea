#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <utility>

// Letters for comparing a preview with the run it previews: what both lists look for
// (a font and an author in the code, a wildcard key resolved per letter; words, a word
// inside a longer one and a text over a paragraph break), and a letter with nothing to change.
inline const QList<std::pair<const char *, QByteArray>> PreviewLetters = {
    {"a.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\info{\\author Jean}}\\f0 Cher client,\\par la fin\\par "
              "d\\'e9but ici\\par Arial\\par}"},
    {"b.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\info{\\author Marie Curie}}\\f0 Un nombre, le nom\\par}"},
    {"c.rtf", "{\\rtf1\\ansi Rien\\par}"},
    {"d.rtf", "{\\rtf1\\ansi\r\n{\\info{\\author Paul}}\r\nclient et client\\par\r\n}"},
};
inline const QStringList PreviewCodeLines = {"Arial=Helvetica", "{\\author [*]}={\\author Anonyme}", "client=patient"};
inline const QStringList PreviewTextLines = {"client=patient", "fin|d\u00e9but=suite", "nom=pr\u00e9nom", "absent=x"};
