#pragma once
#include "rtf/Stories.h"

#include <QString>

class QTextDocument;

// How the formatted view, the preview and the report name where a text stands:
// "Corps du texte", "En-tête (première page)", "Pied de page (section 2)",
// "Note de bas de page 3", "Zone de texte". The section is named only where the
// document has several.
QString storyName(const rtf::StoryPlace &place, int sections);
QString storyNameAt(const QTextDocument &doc, int position);
