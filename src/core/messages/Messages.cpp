#include "messages/Messages.h"

namespace Messages {

QString occurrenceNotFound(const QString &search)
{
    return QStringLiteral("Occurence non trouv\u00e9e :\r\n\r\n") + search;
}

QString occurrenceReplaced(const QString &search, const QString &replacement)
{
    return QStringLiteral("1 Occurence remplac\u00e9e\r\n\r\n") + search + QStringLiteral("\r\n\r\nPar\r\n\r\n")
           + replacement;
}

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

QString filesProcessed(int count)
{
    return QString::number(count) + QStringLiteral(" fichier(s) trait\u00e9(s)");
}

QString notFound(const QString &term)
{
    return term + QStringLiteral("\r\n\r\nNon trouv\u00e9 !");
}

QString wildcardSyntaxError(const QString &pattern)
{
    return QStringLiteral("ZT32_STR->STR_GetGeneriqued: Erreur de syntaxe du mod\u00e8le de recherche "
                          "\"xxx [*] yyy\r\n\r\n")
           + pattern + QStringLiteral("\r\n\r\nBalise de fermeture ] non trouv\u00e9e !");
}

QString keyExists(const QString &key)
{
    return QStringLiteral("Une cl\u00e9 nomm\u00e9e \"%1\" existe d\u00e9j\u00e0").arg(key);
}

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

QString folderNotMade(const QString &folder)
{
    return QStringLiteral("Impossible de cr\u00e9er le dossier \"%1\"").arg(folder);
}

QString fileNotSaved(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible d'enregistrer le fichier \"%1\". %2").arg(path, cause);
}

QString fileNotRead(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible de lire le fichier \"%1\". %2").arg(path, cause);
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
    return started.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// At most a few names, then how many more.
QString namesBlock(const QString &head, const QStringList &names)
{
    constexpr qsizetype Shown = 12;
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

QString undoQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files)
{
    return QStringLiteral("Annuler la derni\u00e8re ex\u00e9cution ?\r\n\r\n%1, le %2\r\nDossier : %3\r\n"
                          "%4 fichier(s) \u00e0 r\u00e9tablir\r\n\r\n"
                          "Un fichier modifi\u00e9 depuis sera laiss\u00e9 tel quel. "
                          "Cette annulation pourra elle-m\u00eame \u00eatre annul\u00e9e.")
        .arg(command, whenStarted(started), folder)
        .arg(files);
}

QString undoOutcome(const QStringList &restored, const QStringList &left, const QStringList &failed)
{
    QString text = QStringLiteral("Annulation termin\u00e9e.");
    if (restored.isEmpty() && left.isEmpty() && failed.isEmpty())
        text += QStringLiteral("\r\n\r\nAucun fichier n'\u00e9tait \u00e0 r\u00e9tablir.");
    text += namesBlock(QStringLiteral("%1 fichier(s) r\u00e9tabli(s) :"), restored);
    text += namesBlock(QStringLiteral("%1 fichier(s) laiss\u00e9(s) tel(s) quel(s) :"), left);
    text += namesBlock(QStringLiteral("%1 fichier(s) en \u00e9chec :"), failed);
    return text;
}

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

QString runListUnknown(const QString &value, const QStringList &names)
{
    return QStringLiteral("--run attend %1, et non \"%2\"").arg(names.join(QStringLiteral(" ou ")), value);
}

QString optionNeedsRun(const QString &option)
{
    return QStringLiteral("%1 ne s'emploie qu'avec --run").arg(option);
}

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

QString runTotal(int filesWritten, qsizetype files, int count)
{
    return QStringLiteral("Total : %1 fichier(s) \u00e9crit(s) sur %2 ; ").arg(filesWritten).arg(files)
           + filesProcessed(count);
}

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
                              const QString &after)
{
    return QStringLiteral("    ...%1[%2 -> %3]%4...").arg(before, found, replacement, after);
}

QString previewFailedLine(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 : %2").arg(path, reason);
}

QString previewTotal(int changed, int unchanged, int failed, int count)
{
    return QStringLiteral("Aper\u00e7u : %1 fichier(s) \u00e0 modifier, %2 sans changement, %3 en \u00e9chec ; ")
               .arg(changed)
               .arg(unchanged)
               .arg(failed)
           + filesProcessed(count) + QStringLiteral(". Rien n'a \u00e9t\u00e9 \u00e9crit.");
}

QString undoneLine(const QString &path)
{
    return QStringLiteral("R\u00e9tabli : %1").arg(path);
}

QString undoLeftLine(const QString &path, const QString &reason)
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

QString journalNotWritten(const QString &folder, const QString &cause)
{
    return QStringLiteral("Impossible d'\u00e9crire le journal d'annulation dans \"%1\". %2\r\n\r\n"
                          "La commande s'arr\u00eate : les documents qui restaient \u00e0 traiter n'ont pas "
                          "\u00e9t\u00e9 modifi\u00e9s.")
        .arg(folder, cause);
}

QString journalNotRead(const QString &path, const QString &cause)
{
    return QStringLiteral("Impossible de lire le journal d'annulation \"%1\". %2").arg(path, cause);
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

} // namespace Messages
