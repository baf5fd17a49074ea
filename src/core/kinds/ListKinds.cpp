/*
 * Keeps the one table of list kinds, and finds a kind in it by name to word the commands that
 * write documents.
 */
#include "kinds/ListKinds.h"

#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "messages/Messages.h"

const QList<const ListKind *> &listKinds()
{
    // Holds addresses only: each kind is a static of its own function, so the pointers stay good
    // as long as the program runs.
    static const QList<const ListKind *> kinds{&codeListKind(), &textListKind()};
    return kinds;
}

const ListKind *listKindNamed(const QString &name)
{
    for (const ListKind *kind : listKinds()) {
        if (kind->name == name)
            return kind;
    }
    return nullptr;
}

QString commandName(const DocumentCommand &command)
{
    // A journal may name a list this program does not know: its name then says which.
    const ListKind *kind = listKindNamed(command.list);
    const QString replacedIn = kind ? kind->replacedIn : command.list;
    switch (command.action) {
    case DocumentCommand::Action::AllFiles:
        return Messages::allFilesCommandName(replacedIn);
    case DocumentCommand::Action::OpenFile:
        return Messages::openFileCommandName(replacedIn);
    case DocumentCommand::Action::Save:
        return Messages::SaveCommandName;
    case DocumentCommand::Action::Undo:
        return Messages::UndoCommandName;
    }
    // Reached only when action matches no case above; the name is then empty.
    return {};
}
