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
