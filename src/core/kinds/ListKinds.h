#pragma once
#include "kinds/ListKind.h"

#include <QList>
#include <QString>

// Every list kind, in the order of their names on the command line.
const QList<const ListKind *> &listKinds();
// The kind of that name; none when no kind has it.
const ListKind *listKindNamed(const QString &name);

// The name the undo and the report give a command that writes documents.
QString commandName(const DocumentCommand &command);
