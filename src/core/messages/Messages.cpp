#include "messages/Messages.h"

namespace Messages {

// The search text is joined with + and not put in through arg(), so a "%1" typed in it stays as it
// is.
QString occurrenceNotFound(const QString &search)
{
    return QStringLiteral("Occurence non trouv\u00e9e :\r\n\r\n") + search;
}

QString occurrenceReplaced(const QString &search, const QString &replacement)
{
    return QStringLiteral("1 Occurence remplac\u00e9e\r\n\r\n") + search + QStringLiteral("\r\n\r\nPar\r\n\r\n")
           + replacement;
}

// As worded, a "no" here declines the backup and not the run, whereas textRunQuestion asks whether
// to go on at all. Swapping the two would change what the answer means.
QString codeRunQuestion(int files)
{
    return QStringLiteral("Attention vous allez traiter %1 Fichier(s)\r\n\r\n"
                          "Voulez vous faire une sauvegarde avant de continuer ?")
        .arg(files);
}

QString textRunQuestion(int files)
{
    return QStringLiteral("Attention vous allez traiter %1 Fichier(s)\r\n\r\nVoulez vous continuer ?").arg(files);
}

QString backupFailedQuestion(const QStringList &failedNames)
{
    return QStringLiteral("La sauvegarde de ces fichiers a \u00e9chou\u00e9 :\r\n\r\n")
           + failedNames.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n\r\nVoulez vous continuer sans leur sauvegarde ?");
}

// Takes its first sentence from folderNotCreated, so a change of wording there shows in this
// question too.
QString backupFolderNotMadeQuestion(const QString &folder)
{
    return folderNotCreated(folder) + QStringLiteral("\r\n\r\nVoulez vous continuer sans sauvegarde ?");
}

// Also ends runTotal and previewTotal. The latter puts a full stop straight after it, so this text
// must stay without one.
QString filesProcessed(int count)
{
    return QString::number(count) + QStringLiteral(" fichier(s) trait\u00e9(s)");
}

QString notFound(const QString &term)
{
    return term + QStringLiteral("\r\n\r\nNon trouv\u00e9 !");
}

// The text names one cause, a closing "]" that is not found, so it fits no other error in a
// pattern.
QString wildcardSyntaxError(const QString &pattern)
{
    return QStringLiteral("ZT32_STR->STR_GetGeneriqued: Erreur de syntaxe du mod\u00e8le de recherche "
                          "\"xxx [*] yyy\r\n\r\n")
           + pattern + QStringLiteral("\r\n\r\nBalise de fermeture ] non trouv\u00e9e !");
}

// The number and the section are shown only above 0, the pages only when not empty, and the
// brackets only when pages or section are there. ("Note", 2, "pages paires", 1) gives "Note 2
// (pages paires, section 1)"; ("Note", 0, "", 0) gives "Note".
QString storyName(const QString &story, int number, const QString &pages, int section)
{
    QString name = number > 0 ? QStringLiteral("%1 %2").arg(story).arg(number) : story;
    QStringList which;
    if (!pages.isEmpty())
        which.append(pages);
    if (section > 0)
        which.append(QStringLiteral("section %1").arg(section));
    if (!which.isEmpty())
        name += QStringLiteral(" (%1)").arg(which.join(QStringLiteral(", ")));
    return name;
}

// ("Corps", 2) and ("Note", 1) give "Corps : 2 ; Note : 1", with a no-break space before each
// colon so that it stays on the line of its place. An empty list gives an empty string.
QString occurrencePlaces(const QList<std::pair<QString, int>> &places)
{
    QStringList parts;
    for (const auto &[place, count] : places)
        parts.append(QStringLiteral("%1\u00a0: %2").arg(place).arg(count));
    return parts.join(QStringLiteral(" ; "));
}

QString rowWithoutOccurrence(qsizetype row, const QString &search)
{
    QString key = search;
    // CR LF has to go first: after the single CR and LF were replaced, one line break would show
    // as "||".
    key.replace(QLatin1String("\r\n"), QLatin1String("|"));
    key.replace(u'\r', u'|');
    key.replace(u'\n', u'|');
    // row counts from 0 and is shown from 1. The number goes in before the key, so a "%1" within
    // the key is not taken for a marker.
    return QStringLiteral("Ligne %1 \u00ab\u00a0%2\u00a0\u00bb\u00a0: aucune occurrence").arg(row + 1).arg(key);
}

QString keyExists(const QString &key)
{
    return QStringLiteral("Une cl\u00e9 nomm\u00e9e \"%1\" existe d\u00e9j\u00e0").arg(key);
}

// row is shown as passed, because ReplacementList counts from 1, unlike the row of
// rowWithoutOccurrence.
QString noSuchRow(int row)
{
    return QStringLiteral("La ligne %1 n'existe pas dans la liste").arg(row);
}

QString listKeptAsCopy(const QString &path, const QString &copyPath)
{
    return QStringLiteral("La liste n'avait pas pu \u00eatre charg\u00e9e en entier depuis \"%1\" : "
                          "l'ancien fichier est conserv\u00e9 sous \"%2\".")
        .arg(path, copyPath);
}

QString listChangedOnDiskQuestion(const QString &path, const QString &listName)
{
    // The list name stands in mid-sentence, after "de la", so its first letter is made small:
    // "Liste de codes" becomes "liste de codes". An empty name stays empty.
    return QStringLiteral("Le fichier \"%1\" de la %2 a \u00e9t\u00e9 modifi\u00e9 sur le disque depuis son "
                          "chargement (par une autre fen\u00eatre ?).\r\n\r\n"
                          "L'\u00e9craser avec la liste affich\u00e9e ?")
        .arg(path, listName.left(1).toLower() + listName.mid(1));
}

QString deleteFileQuestion(const QString &name)
{
    return QStringLiteral("Supprimer ce fihcier ?\r\n\r\n") + name;
}

QString recycleFailed(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible de mettre le fichier \"%1\" \u00e0 la corbeille.\r\n\r\n%2").arg(path, cause);
}

QString folderNotCreated(const QString &folder)
{
    return QStringLiteral("Echec de cr\u00e9ation du dossier \r\n\r\n") + folder;
}

QString folderMissing(const QString &folder)
{
    return QStringLiteral("Le dossier \"%1\" n'existe pas").arg(folder);
}

QString folderUnreadable(const QString &folder, const QString &cause)
{
    return QStringLiteral("Le dossier \"%1\" est illisible : %2").arg(folder, cause);
}

QString undecodableNamesSkipped(const QStringList &names)
{
    // The count goes in first and the joined names last, so a percent sign in a file name is not
    // read as a marker.
    return QStringLiteral("%1 ignor\u00e9(s), nom illisible : %2")
        .arg(names.size())
        .arg(names.join(QStringLiteral(", ")));
}

QString folderNotMade(const QString &folder)
{
    return QStringLiteral("Impossible de cr\u00e9er le dossier \"%1\"").arg(folder);
}

// cause follows as a sentence of its own, after the full stop. When it is empty, only a trailing
// space remains.
QString fileNotSaved(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible d'enregistrer le fichier \"%1\". %2").arg(path, cause);
}

// Begins with "Sa copie", so it reads right only after a text that has already named the file.
QString inPlaceCopyNotKept(const QString &cause)
{
    return QStringLiteral("Sa copie de s\u00e9curit\u00e9 n'a pas pu \u00eatre \u00e9crite avant de l'\u00e9crire sur "
                          "place : %1")
        .arg(cause);
}

QString fileNotRead(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible de lire le fichier \"%1\". %2").arg(path, cause);
}

// Both sizes are printed as passed, so the caller converts them to megabytes. The last sentence
// says that the file was not read, which holds only for a refusal that comes before reading.
QString fileTooLarge(const QString &path, qint64 megabytes, qint64 largestMegabytes)
{
    return QStringLiteral("Le fichier \"%1\" est trop volumineux pour \u00eatre trait\u00e9 (%2 Mo ; au plus %3 Mo). "
                          "Il n'a pas \u00e9t\u00e9 lu.")
        .arg(path)
        .arg(megabytes)
        .arg(largestMegabytes);
}

QString fileTooLargeForMemory(const QString &path)
{
    return QStringLiteral("Le fichier \"%1\" est trop volumineux pour la m\u00e9moire disponible : il n'a pas "
                          "\u00e9t\u00e9 trait\u00e9.")
        .arg(path);
}

QString fileNotCreated(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible de cr\u00e9er le fichier \"%1\". %2").arg(path, cause);
}

QString fileNotOpened(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2").arg(path, cause);
}

QString unwritableCharacter(const QString &path, const QString &character, uint code, qsizetype line)
{
    // The code point is shown in capital hexadecimal with at least four digits: 0x3B1 gives
    // "U+03B1", and 0x1F600 gives "U+1F600", since the padding does not cut longer text. The
    // numbers are made strings so that the four values enter in one arg() call, where a "%2" in
    // the path is left alone. line is shown as passed, with nothing added.
    return QStringLiteral(
               "Impossible d'enregistrer le fichier \"%1\" : le caract\u00e8re \u00ab %2 \u00bb (U+%3) de la "
               "ligne %4 n'existe pas en Windows-1252. Le fichier n'a pas \u00e9t\u00e9 modifi\u00e9.")
        .arg(path, character, QString::number(code, 16).toUpper().rightJustified(4, u'0'), QString::number(line));
}

QString nestedTooDeep(const QString &path)
{
    return QStringLiteral(
               "Impossible de lire le fichier \"%1\" sans perte : ses groupes ou ses champs sont imbriqu\u00e9s "
               "trop profond\u00e9ment. Le fichier n'a pas \u00e9t\u00e9 modifi\u00e9.")
        .arg(path);
}

QString otherFileQuestion(const QString &highlightedName, const QString &viewFile)
{
    const QString which =
        highlightedName.isEmpty()
            ? QStringLiteral("Aucun fichier n'est s\u00e9lectionn\u00e9 dans la liste.")
            : QStringLiteral(
                  "Le fichier s\u00e9lectionn\u00e9 dans la liste, \"%1\", n'est pas celui qui est affich\u00e9.")
                  .arg(highlightedName);
    // arg(viewFile) applies to the second literal alone, so a "%1" in the highlighted name, by now
    // part of which, is not replaced.
    return which
           + QStringLiteral("\r\n\r\nLa commande s'applique au fichier affich\u00e9 :\r\n\r\n%1\r\n\r\nContinuer ?")
                 .arg(viewFile);
}

QString changedOnDiskQuestion(const QString &file)
{
    return QStringLiteral("Le fichier \"%1\" a \u00e9t\u00e9 modifi\u00e9 sur le disque depuis son chargement.\r\n\r\n"
                          "L'\u00e9craser avec le contenu affich\u00e9 ?")
        .arg(file);
}

QString missingOnDiskQuestion(const QString &file)
{
    return QStringLiteral("Le fichier \"%1\" n'existe plus sur le disque.\r\n\r\n"
                          "L'enregistrer de nouveau avec le contenu affich\u00e9 ?")
        .arg(file);
}

QString startFileNotListed(const QString &name, const QString &mask)
{
    return QStringLiteral("Le fichier \"%1\" n'est pas dans la liste : le filtre de fichiers \"%2\" ne le retient pas.")
        .arg(name, mask);
}

QString filesListed(int count)
{
    return QStringLiteral("%1 fichier(s)").arg(count);
}

QString cannotWriteTo(const QString &path)
{
    return QStringLiteral("Impossible d'\u00e9crire dans %1").arg(path);
}

QString notAPosition(const QString &stored)
{
    return QStringLiteral(
               "''%1'' n'est pas une position de fen\u00eatre valide (quatre entiers s\u00e9par\u00e9s par \":\" "
               "attendus)")
        .arg(stored);
}

QString notAnInteger(const QString &text)
{
    return QStringLiteral("''%1'' n'est pas une valeur enti\u00e8re valide").arg(text);
}

QString windowStaysOpen(const QString &error)
{
    return error
           + QStringLiteral("\r\n\r\nLa fen\u00eatre reste ouverte : \"Quitter\" (Ctrl+Q) ferme le programme sans "
                            "enregistrer");
}

QString onePathOnly(const QString &extra)
{
    return QStringLiteral("Un seul dossier ou fichier peut \u00eatre ouvert : \"%1\" est de trop").arg(extra);
}

QString unknownOption(const QString &name)
{
    return QStringLiteral("Option inconnue : %1").arg(name);
}

QString optionTakesNoValue(const QString &option)
{
    return QStringLiteral("L'option %1 ne prend pas de valeur").arg(option);
}

QString optionNeedsValue(const QString &option, const QString &valueName)
{
    return QStringLiteral("L'option %1 attend une valeur : %2").arg(option, valueName);
}

QString noFolderNorFile(const QString &path)
{
    return QStringLiteral("\"%1\" n'est ni un dossier ni un fichier existant").arg(path);
}

QString allFilesCommandName(const QString &replacedIn)
{
    return QStringLiteral("Remplacement dans %1 de tous les fichiers").arg(replacedIn);
}

QString openFileCommandName(const QString &replacedIn)
{
    return QStringLiteral("Remplacement dans %1 du fichier ouvert").arg(replacedIn);
}

namespace {

QString whenStarted(const QDateTime &started)
{
    // A time held in UTC comes out in the time zone of this machine, on a 24-hour clock. An
    // invalid time gives an empty string, which leaves a gap in the sentence around it.
    return started.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// At most a few names, then how many more.
QString namesBlock(const QString &head, const QStringList &names)
{
    // head must hold a "%1" for the total. With 15 names the block lists 12 and ends with "... et
    // 3 autre(s)"; with 12 names that last line is absent.
    constexpr qsizetype Shown = 12;
    // No names give no text at all, not even the heading, so undoOutcome can add its three blocks
    // without testing them.
    if (names.isEmpty())
        return {};
    QString text = QStringLiteral("\r\n\r\n") + head.arg(names.size());
    for (qsizetype i = 0; i < names.size() && i < Shown; ++i)
        text += QStringLiteral("\r\n    ") + names.at(i);
    if (names.size() > Shown)
        text += QStringLiteral("\r\n    ... et %1 autre(s) : voir le rapport de la derni\u00e8re ex\u00e9cution")
                    .arg(names.size() - Shown);
    return text;
}

} // namespace

namespace {

QString undoQuestionText(const QString &question, const QString &command, const QDateTime &started,
                         const QString &folder, qsizetype files)
{
    // The file count is made a string so that the five values enter in one arg() call. A chain of
    // calls would search the folder name, once put in, for further markers.
    return QStringLiteral("%1\r\n\r\n%2, le %3\r\nDossier : %4\r\n%5 fichier(s) \u00e0 r\u00e9tablir\r\n\r\n"
                          "Un fichier modifi\u00e9 depuis sera laiss\u00e9 tel quel. "
                          "Cette annulation pourra elle-m\u00eame \u00eatre annul\u00e9e depuis l'historique des "
                          "ex\u00e9cutions.")
        .arg(question, command, whenStarted(started), folder, QString::number(files));
}

} // namespace

QString undoQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files)
{
    return undoQuestionText(QStringLiteral("Annuler la derni\u00e8re ex\u00e9cution ?"), command, started, folder,
                            files);
}

QString undoChosenQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files)
{
    return undoQuestionText(QStringLiteral("Annuler cette ex\u00e9cution ?"), command, started, folder, files);
}

QString finishUndoQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files)
{
    return undoQuestionText(QStringLiteral("Une annulation de cette ex\u00e9cution a \u00e9t\u00e9 "
                                           "interrompue. La terminer ?"),
                            command, started, folder, files);
}

// With at least one file restored the text opens with "Annulation terminée."; with none restored
// but some left or failed it opens with NothingRestored. Three empty lists open like a success and
// add that nothing was to be restored. So 0 restored, 2 left and 0 failed gives NothingRestored
// and then the block of the 2 files left.
QString undoOutcome(const QStringList &restored, const QStringList &left, const QStringList &failed)
{
    // An undo that gave nothing back while documents stay as the run left them says so first.
    QString text = restored.isEmpty() && !(left.isEmpty() && failed.isEmpty())
                       ? NothingRestored
                       : QStringLiteral("Annulation termin\u00e9e.");
    if (restored.isEmpty() && left.isEmpty() && failed.isEmpty())
        text += QStringLiteral("\r\n\r\nAucun fichier n'\u00e9tait \u00e0 r\u00e9tablir.");
    text += namesBlock(QStringLiteral("%1 fichier(s) r\u00e9tabli(s) :"), restored);
    text += namesBlock(QStringLiteral("%1 fichier(s) laiss\u00e9(s) tel(s) quel(s) :"), left);
    text += namesBlock(QStringLiteral("%1 fichier(s) en \u00e9chec :"), failed);
    return text;
}

QString runLeftFiles(const QStringList &left)
{
    return QStringLiteral("Des fichiers ont \u00e9t\u00e9 laiss\u00e9s tels quels.")
           + namesBlock(QStringLiteral("%1 fichier(s) laiss\u00e9(s) tel(s) quel(s) :"), left);
}

QString folderBusy(const QString &folder, const QString &program, qint64 pid, const QString &user)
{
    // Only the parts that are known are listed: pid 42 without program or user gives "processus
    // 42", and nothing known gives "un autre programme". The text also says that no file was
    // modified, so this refusal has to come before the first write.
    QStringList holder;
    if (!program.isEmpty())
        holder.append(program);
    if (pid > 0)
        holder.append(QStringLiteral("processus %1").arg(pid));
    if (!user.isEmpty())
        holder.append(QStringLiteral("utilisateur %1").arg(user));
    const QString who = holder.isEmpty() ? QStringLiteral("un autre programme") : holder.join(QStringLiteral(", "));
    return QStringLiteral("Le dossier \"%1\" est d\u00e9j\u00e0 trait\u00e9 par une autre ex\u00e9cution (%2). "
                          "Aucun fichier n'a \u00e9t\u00e9 modifi\u00e9 : r\u00e9essayez quand elle sera "
                          "termin\u00e9e.")
        .arg(folder, who);
}

QString sameFileAs(const QString &firstName)
{
    return QStringLiteral("Autre nom du fichier \"%1\", d\u00e9j\u00e0 trait\u00e9 : laiss\u00e9 tel quel.")
        .arg(firstName);
}

// The last six parameters are all int, so the compiler does not notice a swap. They follow the
// sentence: files written, rows applied, occurrences replaced, then files unchanged, left and
// failed.
QString reportSummary(const QString &command, const QString &folder, int written, int rows, int occurrences,
                      int unchanged, int left, int failed)
{
    return QStringLiteral("%1 \u2014 dossier \"%2\"\r\n%3 fichier(s) \u00e9crit(s), %4 ligne(s) "
                          "appliqu\u00e9e(s), %5 occurrence(s) remplac\u00e9e(s) ; %6 fichier(s) sans changement, "
                          "%7 laiss\u00e9(s) tel(s) quel(s), %8 en \u00e9chec.")
        .arg(command, folder)
        .arg(written)
        .arg(rows)
        .arg(occurrences)
        .arg(unchanged)
        .arg(left)
        .arg(failed);
}

QString reportRow(qsizetype row)
{
    return QStringLiteral("Ligne %1").arg(row + 1);
}

// names holds the accepted values: with "a" and "b" the text asks for "a ou b" and then quotes the
// value that was given.
QString runListUnknown(const QString &value, const QStringList &names)
{
    return QStringLiteral("--run attend %1, et non \"%2\"").arg(names.join(QStringLiteral(" ou ")), value);
}

QString optionNeedsRun(const QString &option)
{
    return QStringLiteral("%1 ne s'emploie qu'avec --run").arg(option);
}

// Same wording as folderMissing; a change to one has to be made in the other to keep them alike.
QString noSuchFolder(const QString &folder)
{
    return QStringLiteral("Le dossier \"%1\" n'existe pas").arg(folder);
}

QString backupFailed(const QString &backupFolder, const QStringList &failedNames)
{
    return QStringLiteral("La sauvegarde dans \"%1\" a \u00e9chou\u00e9 pour : %2. Aucun fichier n'a \u00e9t\u00e9 "
                          "modifi\u00e9.")
        .arg(backupFolder, failedNames.join(QStringLiteral(", ")));
}

QString fileWrittenLine(const QString &path, int rows, int occurrences)
{
    return QStringLiteral("%1 : %2 ligne(s) appliqu\u00e9e(s), %3 occurrence(s)").arg(path).arg(rows).arg(occurrences);
}

QString runProgressLine(qsizetype done, qsizetype total, const QString &name)
{
    return QStringLiteral("[%1/%2] %3").arg(done).arg(total).arg(name);
}

QString runTotal(int filesWritten, qsizetype files, int left, int count)
{
    // This part is empty when no file was left, so it brings its own comma. runTotal(3, 5, 1, 4)
    // gives "Total : 3 fichier(s) écrit(s) sur 5, 1 laissé(s) tel(s) quel(s) ; 4 fichier(s)
    // traité(s)".
    const QString leftFiles = left > 0 ? QStringLiteral(", %1 laiss\u00e9(s) tel(s) quel(s)").arg(left) : QString();
    return QStringLiteral("Total : %1 fichier(s) \u00e9crit(s) sur %2%3 ; ").arg(filesWritten).arg(files).arg(leftFiles)
           + filesProcessed(count);
}

// The program name and the option --undo are written out in the text, as --run and --history are
// in others here. Renaming one means changing these texts by hand.
QString runStoppedOnError(int filesWritten)
{
    return QStringLiteral("Ex\u00e9cution arr\u00eat\u00e9e : %1 fichier(s) \u00e9crit(s) avant l'erreur restent "
                          "\u00e9crits (tolvan_RTF --undo les r\u00e9tablit).")
        .arg(filesWritten);
}

QString previewFileLine(const QString &path, int rows, int occurrences)
{
    return QStringLiteral("%1 : %2 ligne(s), %3 occurrence(s)").arg(path).arg(rows).arg(occurrences);
}

QString previewRowLine(qsizetype row, const QString &search, const QString &replacement, int occurrences)
{
    return QStringLiteral("  ligne %1 : \"%2\" -> \"%3\" (%4 occurrence(s))")
        .arg(row + 1)
        .arg(search, replacement)
        .arg(occurrences);
}

QString previewOccurrenceLine(const QString &before, const QString &found, const QString &replacement,
                              const QString &after, const QString &story)
{
    // Without a story the line starts at the dots: "le ", "chat", "chien" and " dort" give "...le
    // [chat -> chien] dort..." after the indent. The five texts enter in one arg() call, so
    // percent signs taken from a document stay as they are.
    const QString place = story.isEmpty() ? QString() : story + QStringLiteral("\u00a0: ");
    return QStringLiteral("    %1...%2[%3 -> %4]%5...").arg(place, before, found, replacement, after);
}

QString previewFailedLine(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 : %2").arg(path, reason);
}

QString previewTotal(int changed, int unchanged, int left, int failed, int count)
{
    // Left out when no file would be left: previewTotal(2, 3, 0, 1, 6) gives "Aperçu : 2
    // fichier(s) à modifier, 3 sans changement, 1 en échec ; 6 fichier(s) traité(s). Rien n'a été
    // écrit."
    const QString leftFiles = left > 0 ? QStringLiteral(", %1 laiss\u00e9(s) tel(s) quel(s)").arg(left) : QString();
    return QStringLiteral("Aper\u00e7u : %1 fichier(s) \u00e0 modifier, %2 sans changement%3, %4 en \u00e9chec ; ")
               .arg(changed)
               .arg(unchanged)
               .arg(leftFiles)
               .arg(failed)
           + filesProcessed(count) + QStringLiteral(". Rien n'a \u00e9t\u00e9 \u00e9crit.");
}

QString undoneLine(const QString &path)
{
    return QStringLiteral("R\u00e9tabli : %1").arg(path);
}

QString fileLeftLine(const QString &path, const QString &reason)
{
    return QStringLiteral("Laiss\u00e9 tel quel : %1 (%2)").arg(path, reason);
}

QString undoFailedLine(const QString &path, const QString &reason)
{
    return QStringLiteral("\u00c9chec : %1 (%2)").arg(path, reason);
}

QString undoTotal(const QString &command, const QDateTime &started, int restored, int left, int failed)
{
    return QStringLiteral("Annul\u00e9 : %1 du %2 ; %3 fichier(s) r\u00e9tabli(s), %4 laiss\u00e9(s) tel(s) quel(s), "
                          "%5 en \u00e9chec")
        .arg(command, whenStarted(started))
        .arg(restored)
        .arg(left)
        .arg(failed);
}

// The text tells the user that the command stops and that the remaining documents are unchanged,
// so the caller has to stop at this error and not go on to the next file.
QString journalNotWritten(const QString &folder, const QString &cause)
{
    return QStringLiteral("Impossible d'\u00e9crire le journal d'annulation dans \"%1\". %2\r\n\r\n"
                          "La commande s'arr\u00eate : les documents qui restaient \u00e0 traiter n'ont pas "
                          "\u00e9t\u00e9 modifi\u00e9s.")
        .arg(folder, cause);
}

QString journalBusy(const QString &folder)
{
    return QStringLiteral("Le journal d'annulation \"%1\" est occup\u00e9 par un autre programme. "
                          "R\u00e9essayez dans un instant.")
        .arg(folder);
}

QString notInFileList(const QString &name)
{
    return QStringLiteral("Le fichier \"%1\" n'est plus dans la liste des fichiers.").arg(name);
}

// viewFile is the file whose edits would be lost and name the one to open; swapped, the question
// would warn about the wrong file.
QString discardEditsQuestion(const QString &viewFile, const QString &name)
{
    return QStringLiteral("Les modifications de \"%1\" ne sont pas enregistr\u00e9es.\r\n\r\n"
                          "Les abandonner pour ouvrir \"%2\" ?")
        .arg(viewFile, name);
}

QString changedSincePreview(const QString &name)
{
    return QStringLiteral("Le fichier \"%1\" a chang\u00e9 depuis l'aper\u00e7u : l'occurrence n'est plus \u00e0 "
                          "sa place. Relancez l'aper\u00e7u.")
        .arg(name);
}

// started belongs to the later run that changed the file, not to the run being undone.
QString changedByLaterRun(const QDateTime &started)
{
    return QStringLiteral("Modifi\u00e9 depuis par une ex\u00e9cution plus r\u00e9cente (celle du %1) : "
                          "laiss\u00e9 tel quel.")
        .arg(whenStarted(started));
}

QString journalIndexRebuilt(const QString &index, const QString &setAside, qsizetype runs)
{
    // runs is made a string so that the three values enter in one arg() call, which leaves percent
    // signs in the two paths alone; journalIndexMissing does the same.
    return QStringLiteral("L'index du journal d'annulation \"%1\" \u00e9tait ab\u00eem\u00e9 : il a \u00e9t\u00e9 "
                          "mis de c\u00f4t\u00e9 sous \"%2\" et refait \u00e0 partir des %3 ex\u00e9cution(s) "
                          "que le journal garde.")
        .arg(index, setAside, QString::number(runs));
}

QString journalIndexMissing(const QString &folder, qsizetype runs)
{
    return QStringLiteral("L'index du journal d'annulation \"%1\" manquait : il a \u00e9t\u00e9 refait \u00e0 "
                          "partir des %2 ex\u00e9cution(s) que le journal garde.")
        .arg(folder, QString::number(runs));
}

QString journalRunSetAside(const QString &folder, const QString &setAside)
{
    return QStringLiteral("Le dossier \"%1\" du journal d'annulation ne peut pas \u00eatre lu : il a \u00e9t\u00e9 "
                          "mis de c\u00f4t\u00e9 sous \"%2\". Rien n'a \u00e9t\u00e9 supprim\u00e9.")
        .arg(folder, setAside);
}

QString journalNotRepaired(const QString &folder, const QString &cause)
{
    return QStringLiteral("Le journal d'annulation \"%1\" est ab\u00eem\u00e9 et n'a pas pu \u00eatre "
                          "r\u00e9par\u00e9 ; ce qu'il garde reste lu et peut \u00eatre r\u00e9tabli.\r\n\r\n%2")
        .arg(folder, cause);
}

// Gives other files the date format of whenStarted, which is private to this one, so that dates
// shown outside these texts look the same.
QString runDate(const QDateTime &started)
{
    return whenStarted(started);
}

QString runTakenBack(const QDateTime &when)
{
    return QStringLiteral("annul\u00e9e le %1").arg(whenStarted(when));
}

QString undoneRun(const QString &command, const QDateTime &started)
{
    return QStringLiteral("de : %1 du %2").arg(command, whenStarted(started));
}

QString historyLine(int number, const QDateTime &started, const QString &command, const QString &folder,
                    const QString &list, qsizetype written, qsizetype held, const QString &state)
{
    // The number goes in first, as it can add nothing but digits; date, command and folder then
    // enter together. The list and the counts are built as separate strings and appended, so that
    // no name already put in is searched for markers again.
    QString line =
        QStringLiteral("%1. %2 \u2014 %3 \u2014 dossier \"%4\"").arg(number).arg(whenStarted(started), command, folder);
    if (!list.isEmpty())
        line += QStringLiteral(" \u2014 liste : %1").arg(list);
    return line
           + QStringLiteral(" \u2014 %1 fichier(s) \u00e9crit(s), %2 encore tel(s) qu'\u00e9crit(s) \u2014 %3")
                 .arg(QString::number(written), QString::number(held), state);
}

QString noRunNumbered(int number)
{
    return QStringLiteral("Le journal ne garde pas d'ex\u00e9cution n\u00b0 %1 (voir tolvan_RTF --history)")
        .arg(number);
}

// Sends the reader to --history for the number, so the number historyLine prints has to be the one
// that --undo accepts.
QString undoNeedsNumber(const QString &value)
{
    return QStringLiteral("--undo attend le num\u00e9ro d'une ex\u00e9cution (voir --history), et non \"%1\"")
        .arg(value);
}

// Gives the count alone, because the text points to the list for the files themselves.
QString previewLeftFiles(int count)
{
    return QStringLiteral("%1 fichier(s) que le remplacement laisserait tel(s) quel(s), voir la liste.").arg(count);
}

} // namespace Messages
