// The one place where the tool's texts are pinned word for word, typos, double
// spaces and accents included: every other test takes them from messages/Messages.h.
#include "kinds/CodeList.h"
#include "kinds/ListKinds.h"
#include "kinds/TextList.h"
#include "messages/Messages.h"

#include <QTest>

// One table-driven test: a row pairs the text that the program builds with the literal it must
// equal. A new or reworded message needs its row here changed by hand, which makes a change of
// wording a deliberate act.
class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void wording_data();
    void wording();
};

// Qt Test calls this before wording() and stores the rows, so the message functions run here and
// not in the test itself. A crash in one of them would therefore show up while the table is
// filled, before any row is compared.
void TestMessages::wording_data()
{
    // Both columns are QString, and the values streamed into a row must have the type of their
    // column. That is why the lists of titles further down are joined into one string before they
    // are added.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    using namespace Messages;
    const QString file = QStringLiteral("/mod\u00e8les/a.rtf");
    // Plays the part of the reason a system call would report. It has no full stop, so the rows
    // also show where a message adds punctuation of its own around the cause.
    const QString cause = QStringLiteral("Permission non accord\u00e9e");

    QTest::newRow("no files") << NoFilesInList << QStringLiteral("Pas de fichiers dans la  liste");
    QTest::newRow("no pairs") << NoPairsToProcess << QStringLiteral("Pas d'occurence \u00e0 traiter");
    QTest::newRow("identical") << IdenticalStrings << QStringLiteral("Les 2 chaines sont identiques");
    QTest::newRow("see rtf") << SeeRtfQuestion << QStringLiteral("Voir le RTF ?");
    // The searched text stands alone after a blank line and is inserted as given, brackets and
    // star included. Line breaks inside messages are CR LF, so a bare LF would fail the
    // comparison.
    QTest::newRow("occurrence not found")
        << occurrenceNotFound("x[*]y") << QStringLiteral("Occurence non trouv\u00e9e :\r\n\r\nx[*]y");
    // The former text comes first and its replacement last, with "Par" between them. Swapping the
    // two arguments would still give a readable message, which is why they differ here.
    QTest::newRow("occurrence replaced") << occurrenceReplaced("a", "b")
                                         << QStringLiteral("1 Occurence remplac\u00e9e\r\n\r\na\r\n\r\nPar\r\n\r\nb");
    QTest::newRow("code run question")
        << codeRunQuestion(3)
        << QStringLiteral("Attention vous allez traiter 3 Fichier(s)\r\n\r\nVoulez vous faire une sauvegarde avant de "
                          "continuer ?");
    // Zero goes through the same sentence as any other count, without a special case. Unlike the
    // question for the code list above, this one offers no backup and only asks whether to go on.
    QTest::newRow("text run question") << textRunQuestion(
        0) << QStringLiteral("Attention vous allez traiter 0 Fichier(s)\r\n\r\nVoulez vous continuer ?");
    // Two names are needed to show the separator: one file per line, then a blank line before the
    // question.
    QTest::newRow("backup failed") << backupFailedQuestion({"a.rtf", "b.rtf"})
                                   << QStringLiteral(
                                          "La sauvegarde de ces fichiers a \u00e9chou\u00e9 :\r\n\r\na.rtf\r\n"
                                          "b.rtf\r\n\r\nVoulez vous continuer sans leur sauvegarde ?");
    QTest::newRow("files processed") << filesProcessed(12) << QStringLiteral("12 fichier(s) trait\u00e9(s)");
    QTest::newRow("not found") << notFound("nom") << QStringLiteral("nom\r\n\r\nNon trouv\u00e9 !");
    // The pattern opens a bracket and does not close it, which is the mistake the message
    // describes. It is quoted on a paragraph of its own, between the general error and the detail.
    QTest::newRow("wildcard syntax")
        << wildcardSyntaxError("a[*b")
        << QStringLiteral("ZT32_STR->STR_GetGeneriqued: Erreur de syntaxe du mod\u00e8le de recherche \"xxx [*] yyy"
                          "\r\n\r\na[*b\r\n\r\nBalise de fermeture ] non trouv\u00e9e !");
    QTest::newRow("purge text list") << PurgeTextListQuestion << QStringLiteral("Purger la liste des expressions RTF");
    QTest::newRow("purge code list") << PurgeCodeListQuestion << QStringLiteral("Purger la liste des expressions CODE");
    QTest::newRow("lists help")
        << ListsHelp
        << QStringLiteral(
               "Les listes se compl\u00e8tent automatiquement en cliquant droit sur le texte et en "
               "choisissant\"COLLER\"\r\n\r\nOn peut ajouter une ligne manuellement en appuyant sur la "
               "\"FLECHE BAS\" \u00e0 partir de la ligne pr\u00e9c\u00e9dente\r\n\r\nLes listes se "
               "corrigent en s\u00e9lectionnant le texte\r\n\r\nLes lignes se suppriment avec \"CTRL + SUPPR\"");
    QTest::newRow("key with =") << KeyWithEqualSign
                                << QStringLiteral("La cl\u00e9 ne doit pas contenir de signe \u00e9gal (\"=\")");
    // The key appears in the spelling that was passed. The stopped-load test in test_listfile.cpp
    // compares against keyExists("A"), so this row is what fixes the words around the key.
    QTest::newRow("key exists") << keyExists("Nom")
                                << QStringLiteral("Une cl\u00e9 nomm\u00e9e \"Nom\" existe d\u00e9j\u00e0");
    // The number is printed as it is passed: 4 gives "ligne 4". rowWithoutOccurrence further down
    // adds one instead, so callers must not treat the two functions alike.
    QTest::newRow("no such row") << noSuchRow(4) << QStringLiteral("La ligne 4 n'existe pas dans la liste");
    // The first argument is the file that could not be loaded whole, the second the copy that
    // keeps its former content. Reversed, the message would send the user to the wrong file.
    QTest::newRow("list kept as copy")
        << listKeptAsCopy("L.TXT", "L.TXT.bak")
        << QStringLiteral(
               "La liste n'avait pas pu \u00eatre charg\u00e9e en entier depuis \"L.TXT\" : l'ancien fichier "
               "est conserv\u00e9 sous \"L.TXT.bak\".");
    // Ends with a line break because it serves as a heading: the text of an error can be put
    // directly behind it. Trimming it would run the two together.
    QTest::newRow("file load context") << FileLoadContext << QStringLiteral("JvFileListBox1Change\r\n");
    QTest::newRow("delete question") << deleteFileQuestion("a.rtf")
                                     << QStringLiteral("Supprimer ce fihcier ?\r\n\r\na.rtf");
    // Here the cause stands after a blank line, whereas fileNotSaved, fileNotRead and their like
    // put it on the same line after a full stop and a space.
    QTest::newRow("recycle failed") << recycleFailed(file, cause)
                                    << QStringLiteral(
                                           "Impossible de mettre le fichier \"/mod\u00e8les/a.rtf\" \u00e0 la "
                                           "corbeille.\r\n\r\nPermission non accord\u00e9e");
    // The space before the line break belongs to the text. Three similar messages must be kept
    // apart: this one, backupFolderNotMadeQuestion, which starts with the same words and adds a
    // question, and folderNotMade, which is worded differently and quotes the path.
    QTest::newRow("backup folder not created")
        << folderNotCreated("/x/SAUVE") << QStringLiteral("Echec de cr\u00e9ation du dossier \r\n\r\n/x/SAUVE");
    QTest::newRow("folder missing") << folderMissing("/x") << QStringLiteral("Le dossier \"/x\" n'existe pas");
    QTest::newRow("backup folder not made, asked")
        << backupFolderNotMadeQuestion("/x/SAUVE")
        << QStringLiteral("Echec de cr\u00e9ation du dossier \r\n\r\n/x/SAUVE\r\n\r\nVoulez vous continuer sans "
                          "sauvegarde ?");
    QTest::newRow("folder unreadable") << folderUnreadable("/x", "Permission non accord\u00e9e")
                                       << QStringLiteral("Le dossier \"/x\" est illisible : Permission non "
                                                         "accord\u00e9e");
    QTest::newRow("undecodable name") << UndecodableName
                                      << QStringLiteral("Nom de fichier illisible dans le codage du syst\u00e8me : ni "
                                                        "affich\u00e9, ni trait\u00e9, ni sauvegard\u00e9. "
                                                        "Renommez-le pour qu'il le soit.");
    // The doubled backslash makes the name contain the visible characters \xE9, not the byte E9.
    // The names thus arrive already made readable; the message counts them and joins them with a
    // comma and a space.
    QTest::newRow("undecodable names skipped")
        << undecodableNamesSkipped({"caf\\xE9.rtf", "b\\xE8.rtf"})
        << QStringLiteral("2 ignor\u00e9(s), nom illisible : caf\\xE9.rtf, b\\xE8.rtf");
    // The list name is passed with a capital, "Liste du texte", but appears as "liste du texte"
    // because it falls in the middle of a sentence. The function has to lower the first letter
    // itself.
    QTest::newRow("list changed on disk")
        << listChangedOnDiskQuestion("/d/L.TXT", "Liste du texte")
        << QStringLiteral("Le fichier \"/d/L.TXT\" de la liste du texte a \u00e9t\u00e9 modifi\u00e9 sur le disque "
                          "depuis son chargement (par une autre fen\u00eatre ?).\r\n\r\nL'\u00e9craser avec la "
                          "liste affich\u00e9e ?");
    // Program, process number and user are set out in that order inside the parentheses. The
    // closing sentence tells the user that nothing was changed, so a command may give this message
    // only before it writes.
    QTest::newRow("folder busy, holder known")
        << folderBusy("/m", "tolvan_RTF", 42, "anne")
        << QStringLiteral("Le dossier \"/m\" est d\u00e9j\u00e0 trait\u00e9 par une autre ex\u00e9cution "
                          "(tolvan_RTF, processus 42, utilisateur anne). Aucun fichier n'a \u00e9t\u00e9 "
                          "modifi\u00e9 : r\u00e9essayez quand elle sera termin\u00e9e.");
    // With an empty program, process 0 and an empty user, the parentheses hold a general phrase
    // instead of blanks. All three are empty together here, so this row does not fix what a partly
    // known holder would give.
    QTest::newRow("folder busy, holder unknown")
        << folderBusy("/m", {}, 0, {})
        << QStringLiteral("Le dossier \"/m\" est d\u00e9j\u00e0 trait\u00e9 par une autre ex\u00e9cution "
                          "(un autre programme). Aucun fichier n'a \u00e9t\u00e9 modifi\u00e9 : r\u00e9essayez "
                          "quand elle sera termin\u00e9e.");
    QTest::newRow("data folder not made")
        << folderNotMade("/x") << QStringLiteral("Impossible de cr\u00e9er le dossier \"/x\"");
    QTest::newRow("nothing saved")
        << NothingSaved
        << QStringLiteral("Aucun fichier s\u00e9lectionn\u00e9 : rien n'a \u00e9t\u00e9 enregistr\u00e9");
    QTest::newRow("no file selected") << NoFileSelected << QStringLiteral("Aucun fichier n'est s\u00e9lectionn\u00e9.");
    QTest::newRow("not written whole") << FileNotWrittenWhole
                                       << QStringLiteral("Le fichier n'a pas pu \u00eatre \u00e9crit en entier.");
    // The leading space is deliberate: this sentence is meant to follow another one, and without
    // the space the two would touch.
    QTest::newRow("former content lost") << FormerContentNotRestored
                                         << QStringLiteral(
                                                " Son contenu pr\u00e9c\u00e9dent n'a pas pu \u00eatre r\u00e9tabli.");
    // The path is quoted and the cause follows after a full stop and a space. The cause keeps its
    // own ending, so no full stop is added behind it.
    QTest::newRow("file not saved") << fileNotSaved(file, cause)
                                    << QStringLiteral("Impossible d'enregistrer le fichier \"/mod\u00e8les/a.rtf\". "
                                                      "Permission non accord\u00e9e");
    QTest::newRow("file not read") << fileNotRead(file, cause)
                                   << QStringLiteral(
                                          "Impossible de lire le fichier \"/mod\u00e8les/a.rtf\". Permission "
                                          "non accord\u00e9e");
    // The cause has to remain the last part. test_listfile.cpp calls this function with an empty
    // cause and requires the real error to start with the result, which fails if any words come
    // after the cause.
    QTest::newRow("file not created") << fileNotCreated("L.TXT", cause)
                                      << QStringLiteral("Impossible de cr\u00e9er le fichier \"L.TXT\". Permission non "
                                                        "accord\u00e9e");
    // The same rule as for fileNotCreated applies. In addition, a length check in
    // test_listfile.cpp counts the 35 fixed characters around the path, so rewording this text
    // means adjusting the number there as well.
    QTest::newRow("file not opened") << fileNotOpened("L.TXT", cause)
                                     << QStringLiteral("Impossible d'ouvrir le fichier \"L.TXT\". Permission non "
                                                       "accord\u00e9e");
    // The code point is written in hexadecimal, 0x2116 as U+2116, and the line number is printed
    // as passed. The spaces inside these guillemets are ordinary ones, unlike the no-break spaces
    // in rowWithoutOccurrence.
    QTest::newRow("unwritable character")
        << unwritableCharacter(file, QStringLiteral("\u2116"), 0x2116, 2)
        << QStringLiteral(
               "Impossible d'enregistrer le fichier \"/mod\u00e8les/a.rtf\" : le caract\u00e8re \u00ab \u2116 "
               "\u00bb (U+2116) de la ligne 2 n'existe pas en Windows-1252. Le fichier n'a pas \u00e9t\u00e9 "
               "modifi\u00e9.");
    QTest::newRow("nested too deep")
        << nestedTooDeep(file)
        << QStringLiteral("Impossible de lire le fichier \"/mod\u00e8les/a.rtf\" sans perte : ses groupes ou ses "
                          "champs sont imbriqu\u00e9s trop profond\u00e9ment. Le fichier n'a pas \u00e9t\u00e9 "
                          "modifi\u00e9.");
    // An empty first argument means that no file is highlighted and selects a different opening
    // sentence. The displayed file, given with its full path, is named in both variants because it
    // is the one the command will act on.
    QTest::newRow("other file, none highlighted")
        << otherFileQuestion(QString(), file)
        << QStringLiteral("Aucun fichier n'est s\u00e9lectionn\u00e9 dans la liste.\r\n\r\nLa commande s'applique au "
                          "fichier affich\u00e9 :\r\n\r\n/mod\u00e8les/a.rtf\r\n\r\nContinuer ?");
    // The highlighted file is given by its bare name, the displayed one by its path. Only the
    // opening differs from the row above; the rest of the question is the same.
    QTest::newRow("other file highlighted")
        << otherFileQuestion("b.rtf", file)
        << QStringLiteral("Le fichier s\u00e9lectionn\u00e9 dans la liste, \"b.rtf\", n'est pas celui qui est "
                          "affich\u00e9.\r\n\r\nLa commande s'applique au fichier affich\u00e9 :\r\n\r\n/mod\u00e8les/"
                          "a.rtf\r\n\r\nContinuer ?");
    // This question concerns a file that is still there with other content; missingOnDiskQuestion
    // below covers one that has gone. The first asks about overwriting, the second about saving
    // anew, so a caller has to tell the two situations apart.
    QTest::newRow("changed on disk")
        << changedOnDiskQuestion(file)
        << QStringLiteral("Le fichier \"/mod\u00e8les/a.rtf\" a \u00e9t\u00e9 modifi\u00e9 sur le disque depuis son "
                          "chargement.\r\n\r\nL'\u00e9craser avec le contenu affich\u00e9 ?");
    QTest::newRow("missing on disk")
        << missingOnDiskQuestion(file)
        << QStringLiteral("Le fichier \"/mod\u00e8les/a.rtf\" n'existe plus sur le disque.\r\n\r\nL'enregistrer de "
                          "nouveau avec le contenu affich\u00e9 ?");
    QTest::newRow("start file not listed")
        << startFileNotListed("a.doc", "*.rtf")
        << QStringLiteral("Le fichier \"a.doc\" n'est pas dans la liste : le filtre de fichiers \"*.rtf\" ne le "
                          "retient pas.");
    QTest::newRow("files listed") << filesListed(12) << QStringLiteral("12 fichier(s)");
    // Ends with an empty line, where FileLoadContext ends with a single break. Both are put in
    // front of an error text, so the breaks are part of the pinned wording.
    QTest::newRow("settings load context") << SettingsLoadContext << QStringLiteral("INI_GET: 633\r\n\r\n");
    QTest::newRow("cannot write") << cannotWriteTo("/p/T.INI")
                                  << QStringLiteral("Impossible d'\u00e9crire dans /p/T.INI");
    // The quotes around the value are two apostrophes on each side, not one double quote. The
    // sample has two numbers where four are expected, separated by colons.
    QTest::newRow("not a position") << notAPosition("1:2")
                                    << QStringLiteral(
                                           "''1:2'' n'est pas une position de fen\u00eatre valide (quatre entiers "
                                           "s\u00e9par\u00e9s par \":\" attendus)");
    QTest::newRow("not an integer") << notAnInteger("a")
                                    << QStringLiteral("''a'' n'est pas une valeur enti\u00e8re valide");
    // The error text comes first and unchanged, and the advice on how to leave without saving
    // follows after a blank line.
    QTest::newRow("window stays open")
        << windowStaysOpen("Erreur")
        << QStringLiteral("Erreur\r\n\r\nLa fen\u00eatre reste ouverte : \"Quitter\" (Ctrl+Q) ferme le programme sans "
                          "enregistrer");
    QTest::newRow("style missing") << StyleMissing << QStringLiteral("Style \"Metropolis UI Blue\" introuvable");
    QTest::newRow("one path only") << onePathOnly(
        "b") << QStringLiteral("Un seul dossier ou fichier peut \u00eatre ouvert : \"b\" est de trop");
    QTest::newRow("unknown option") << unknownOption("-x") << QStringLiteral("Option inconnue : -x");
    QTest::newRow("option takes no value")
        << optionTakesNoValue("--help") << QStringLiteral("L'option --help ne prend pas de valeur");
    // The second argument is the placeholder that describes the expected value, not a value the
    // user typed. It is printed with its angle brackets.
    QTest::newRow("option needs value") << optionNeedsValue("--run", "<liste>")
                                        << QStringLiteral("L'option --run attend une valeur : <liste>");
    QTest::newRow("no folder nor file") << noFolderNorFile("x")
                                        << QStringLiteral("\"x\" n'est ni un dossier ni un fichier existant");
    // The cause sits in the middle here, followed by a paragraph saying that the command stops.
    // Because of that tail, this message cannot be matched by a prefix built with an empty cause
    // beyond the path.
    QTest::newRow("journal not written")
        << journalNotWritten("/j", cause)
        << QStringLiteral("Impossible d'\u00e9crire le journal d'annulation dans \"/j\". Permission non "
                          "accord\u00e9e\r\n\r\nLa commande s'arr\u00eate : les documents qui restaient \u00e0 "
                          "traiter n'ont pas \u00e9t\u00e9 modifi\u00e9s.");
    QTest::newRow("journal busy") << journalBusy("/j")
                                  << QStringLiteral("Le journal d'annulation \"/j\" est occup\u00e9 par un autre "
                                                    "programme. R\u00e9essayez dans un instant.");
    QTest::newRow("journal entry unreadable")
        << JournalEntryUnreadable
        << QStringLiteral("Entr\u00e9e du journal illisible : les fichiers qu'elle gardait ne peuvent pas "
                          "\u00eatre r\u00e9tablis.");
    QTest::newRow("journal entry damaged, a file")
        << JournalEntryDamagedFile
        << QStringLiteral("Ce que le journal gardait de ce fichier est ab\u00eem\u00e9 : il ne peut pas "
                          "\u00eatre r\u00e9tabli.");
    // The arguments are the damaged index, the name it was moved to and the number of runs
    // recovered. The two paths share a beginning, so a swap would be easy to overlook without the
    // exact text.
    QTest::newRow("journal index rebuilt")
        << journalIndexRebuilt("/j/index.json", "/j/index.json.abime-1", 3)
        << QStringLiteral("L'index du journal d'annulation \"/j/index.json\" \u00e9tait ab\u00eem\u00e9 : il a "
                          "\u00e9t\u00e9 mis de c\u00f4t\u00e9 sous \"/j/index.json.abime-1\" et refait \u00e0 "
                          "partir des 3 ex\u00e9cution(s) que le journal garde.");
    // Nothing was set aside in this case, so there is a single path, and it is the journal's
    // folder rather than the index file. The count again gives the runs from which the index was
    // rebuilt.
    QTest::newRow("journal index missing")
        << journalIndexMissing("/j", 2)
        << QStringLiteral("L'index du journal d'annulation \"/j\" manquait : il a \u00e9t\u00e9 refait \u00e0 "
                          "partir des 2 ex\u00e9cution(s) que le journal garde.");
    QTest::newRow("journal run set aside")
        << journalRunSetAside("/j/1", "/j/1.abime-2")
        << QStringLiteral("Le dossier \"/j/1\" du journal d'annulation ne peut pas \u00eatre lu : il a "
                          "\u00e9t\u00e9 mis de c\u00f4t\u00e9 sous \"/j/1.abime-2\". Rien n'a \u00e9t\u00e9 "
                          "supprim\u00e9.");
    // The cause ends the message after a blank line. The text also states that the runs can still
    // be read and restored, so it fits a repair that failed and not a journal that is lost.
    QTest::newRow("journal not repaired")
        << journalNotRepaired("/j", cause)
        << QStringLiteral("Le journal d'annulation \"/j\" est ab\u00eem\u00e9 et n'a pas pu \u00eatre "
                          "r\u00e9par\u00e9 ; ce qu'il garde reste lu et peut \u00eatre r\u00e9tabli.\r\n\r\n"
                          "Permission non accord\u00e9e");
    QTest::newRow("undo target gone")
        << UndoTargetGone
        << QStringLiteral("L'ex\u00e9cution que cette annulation reprenait n'est plus dans le journal.");
    QTest::newRow("nothing restored") << NothingRestored
                                      << QStringLiteral("Aucun fichier n'a \u00e9t\u00e9 r\u00e9tabli.");
    QTest::newRow("nothing to undo") << NothingToUndo << QStringLiteral("Aucune ex\u00e9cution \u00e0 annuler.");
    QTest::newRow("run not finished")
        << RunNotFinished
        << QStringLiteral("La derni\u00e8re ex\u00e9cution n'est pas termin\u00e9e : elle ne peut pas encore "
                          "\u00eatre annul\u00e9e.");
    QTest::newRow("changed since run") << ChangedSinceRun
                                       << QStringLiteral(
                                              "Modifi\u00e9 depuis l'ex\u00e9cution : laiss\u00e9 tel quel.");
    QTest::newRow("missing since run")
        << MissingSinceRun
        << QStringLiteral("Supprim\u00e9 ou d\u00e9plac\u00e9 depuis l'ex\u00e9cution : laiss\u00e9 tel quel.");
    QTest::newRow("written not noted")
        << WrittenNotNoted
        << QStringLiteral("L'ex\u00e9cution s'est interrompue avant de noter ce qu'elle a \u00e9crit dans ce "
                          "fichier : laiss\u00e9 tel quel.");
    // Joining turns the eight titles into one string, which checks their spelling, number and
    // order together. A column that is added or moved makes this row fail, even if its title is
    // right.
    QTest::newRow("report header") << ReportCsvHeader.join(u';')
                                   << QStringLiteral("Fichier;R\u00e9sultat;Ligne;Recherche;Remplacement;"
                                                     "Occurrences;Motif;Emplacements");
    // The next four rows fix the words for what became of a file: written, left, failed or not
    // reached. They are short because they stand as values, not as sentences.
    QTest::newRow("report written") << ReportWritten << QStringLiteral("\u00e9crit");
    QTest::newRow("report left") << ReportLeft << QStringLiteral("laiss\u00e9 tel quel");
    QTest::newRow("report failed") << ReportFailed << QStringLiteral("\u00e9chec");
    QTest::newRow("report not reached") << ReportNotReached << QStringLiteral("non trait\u00e9");
    QTest::newRow("report files not reached") << ReportNotReachedFiles << QStringLiteral("Fichiers non trait\u00e9s");
    QTest::newRow("no report kept") << NoReportKept
                                    << QStringLiteral("Le rapport de cette ex\u00e9cution n'a pas \u00e9t\u00e9 "
                                                      "gard\u00e9.");
    QTest::newRow("no run yet") << NoRunYet << QStringLiteral("Aucune commande n'a encore \u00e9crit de document.");
    QTest::newRow("history title") << HistoryTitle << QStringLiteral("Historique des ex\u00e9cutions");
    QTest::newRow("history runs") << HistoryRunsName << QStringLiteral("Ex\u00e9cutions gard\u00e9es par le journal");
    // The bar is a separator chosen for the test and does not come from the titles. The eight
    // column names are checked in their display order, as with the report header above.
    QTest::newRow("history columns")
        << HistoryColumns.join(u'|')
        << QStringLiteral("N\u00b0|Date|Commande|Dossier|Liste|Fichiers \u00e9crits|Encore tels qu'\u00e9crits|"
                          "\u00c9tat");
    QTest::newRow("history undo") << HistoryUndo << QStringLiteral("Annuler cette ex\u00e9cution");
    QTest::newRow("history report") << HistoryReport << QStringLiteral("Voir son rapport");
    QTest::newRow("close history") << CloseHistory << QStringLiteral("Fermer l'historique");
    QTest::newRow("no run in journal") << NoRunInJournal
                                       << QStringLiteral("Le journal d'annulation ne garde aucune ex\u00e9cution.");
    QTest::newRow("run states")
        << QStringList{RunDone, RunStopped, RunFailed, RunGoing, RunCutShort}.join(u'|')
        << QStringLiteral("termin\u00e9e|arr\u00eat\u00e9e (\u00c9chap)|arr\u00eat\u00e9e sur une erreur|en cours|"
                          "interrompue");
    QTest::newRow("history option") << HistoryOptionHelp
                                    << QStringLiteral("Affiche les ex\u00e9cutions que garde le journal, "
                                                      "num\u00e9rot\u00e9es pour --undo");
    QTest::newRow("undo option") << UndoOptionHelp
                                 << QStringLiteral("Annule la derni\u00e8re ex\u00e9cution (fen\u00eatre ou ligne de "
                                                   "commande), ou celle de num\u00e9ro N (voir --history)");
    QTest::newRow("history alone") << HistoryAlone << QStringLiteral("--history s'emploie seul");
    // The rejected value is quoted at the end, so that a stray word on the command line can be
    // recognised. noRunNumbered below is for the other case, a proper number that the journal does
    // not hold.
    QTest::newRow("undo needs number") << undoNeedsNumber(
        "x") << QStringLiteral("--undo attend le num\u00e9ro d'une ex\u00e9cution (voir --history), et non \"x\"");
    QTest::newRow("no run numbered") << noRunNumbered(4)
                                     << QStringLiteral("Le journal ne garde pas d'ex\u00e9cution n\u00b0 4 (voir "
                                                       "tolvan_RTF --history)");
    QTest::newRow("report no occurrence") << ReportNoOccurrence << QStringLiteral("aucune occurrence");
    // The join inserts a bare comma, so the comma followed by a space in "Fichier, ligne" comes
    // from the titles themselves. Splitting this string at commas would therefore not give the
    // columns back.
    QTest::newRow("report columns") << ReportColumns.join(u',')
                                    << QStringLiteral("Fichier, ligne,Recherche,Remplacement,Occurrences,Emplacements");
    QTest::newRow("report rows without occurrence")
        << ReportRowsWithoutOccurrence << QStringLiteral("Lignes de la liste sans occurrence");
    // Where a text stands; guillemets and colons with no-break spaces, as French sets them.
    QTest::newRow("body") << BodyStory << QStringLiteral("Corps du texte");
    // The arguments are the kind of place, its number, the pages it applies to and the section.
    // Zero or an empty string means that the detail is left out, which here leaves the bare name.
    QTest::newRow("header") << storyName(HeaderStory, 0, {}, 0) << QStringLiteral("En-t\u00eate");
    // When both details are present they share one pair of parentheses, pages first and then
    // section. The neighbouring rows give one of them at a time and show that no stray comma
    // remains.
    QTest::newRow("first page header, section 2") << storyName(HeaderStory, 0, FirstPageStory, 2)
                                                  << QStringLiteral("En-t\u00eate (premi\u00e8re page, section 2)");
    QTest::newRow("left pages footer") << storyName(FooterStory, 0, LeftPagesStory, 0)
                                       << QStringLiteral("Pied de page (pages de gauche)");
    QTest::newRow("right pages header") << storyName(HeaderStory, 0, RightPagesStory, 0)
                                        << QStringLiteral("En-t\u00eate (pages de droite)");
    QTest::newRow("footer, section 2") << storyName(FooterStory, 0, {}, 2)
                                       << QStringLiteral("Pied de page (section 2)");
    // The number follows the name without parentheses: 3 gives "Note de bas de page 3". Headers
    // and text boxes pass 0 and show no number.
    QTest::newRow("footnote") << storyName(FootnoteStory, 3, {}, 0) << QStringLiteral("Note de bas de page 3");
    QTest::newRow("endnote") << storyName(EndnoteStory, 1, {}, 0) << QStringLiteral("Note de fin 1");
    QTest::newRow("text box") << storyName(TextBoxStory, 0, {}, 0) << QStringLiteral("Zone de texte");
    // A list of names with their counts becomes one line. The colon is preceded by a no-break
    // space, while the semicolon between entries has ordinary spaces; the two look alike on
    // screen, but only this exact mix passes.
    QTest::newRow("occurrence places") << occurrencePlaces({{BodyStory, 2}, {storyName(HeaderStory, 0, {}, 0), 1}})
                                       << QStringLiteral("Corps du texte\u00a0: 2 ; En-t\u00eate\u00a0: 1");
    // The row is counted from zero and shown from one: 2 gives "Ligne 3". A caller that already
    // adds one would name the wrong line.
    QTest::newRow("row without occurrence")
        << rowWithoutOccurrence(2, QStringLiteral("MUTUELLE DES \u00c9COLES"))
        << QStringLiteral("Ligne 3 \u00ab\u00a0MUTUELLE DES \u00c9COLES\u00a0\u00bb\u00a0: aucune occurrence");
    QTest::newRow("row without occurrence, line breaks as the list writes them")
        << rowWithoutOccurrence(0, QStringLiteral("fin\rd\u00e9but\r\nici"))
        << QStringLiteral("Ligne 1 \u00ab\u00a0fin|d\u00e9but|ici\u00a0\u00bb\u00a0: aucune occurrence");
    QTest::newRow("preview place column") << PreviewPlaceColumn << QStringLiteral("Emplacement");
    QTest::newRow("preview summary name") << PreviewSummaryName << QStringLiteral("R\u00e9sum\u00e9 de l'aper\u00e7u");
    QTest::newRow("not in file list") << notInFileList("a.rtf")
                                      << QStringLiteral("Le fichier \"a.rtf\" n'est plus dans la liste des fichiers.");
    // The first file is the one with unsaved changes, the second the one about to be opened.
    // Exchanging them would ask the user to give up the wrong work.
    QTest::newRow("discard edits") << discardEditsQuestion("/t/a.rtf", "b.rtf")
                                   << QStringLiteral(
                                          "Les modifications de \"/t/a.rtf\" ne sont pas enregistr\u00e9es.\r\n\r\n"
                                          "Les abandonner pour ouvrir \"b.rtf\" ?");
    QTest::newRow("changed since preview")
        << changedSincePreview("a.rtf")
        << QStringLiteral("Le fichier \"a.rtf\" a chang\u00e9 depuis l'aper\u00e7u : l'occurrence n'est plus "
                          "\u00e0 sa place. Relancez l'aper\u00e7u.");
    // The sentence is put together from the list kind, code or text, and the scope, all files or
    // the open one. This row and the next three go through the four combinations.
    QTest::newRow("command name") << commandName(codeListKind().allFilesCommand())
                                  << QStringLiteral("Remplacement dans le code de tous les fichiers");
    QTest::newRow("command name, text, all files") << commandName(textListKind().allFilesCommand())
                                                   << QStringLiteral("Remplacement dans le texte de tous les fichiers");
    QTest::newRow("command name, code, open file") << commandName(codeListKind().openFileCommand())
                                                   << QStringLiteral("Remplacement dans le code du fichier ouvert");
    QTest::newRow("command name, text, open file") << commandName(textListKind().openFileCommand())
                                                   << QStringLiteral("Remplacement dans le texte du fichier ouvert");
    QTest::newRow("command name, save") << commandName(DocumentCommand::save())
                                        << QStringLiteral("Enregistrement des modifications");
    QTest::newRow("command name, undo") << commandName(DocumentCommand::undo())
                                        << QStringLiteral("Annulation d'une ex\u00e9cution");
    // A command whose list identifier is not recognised still gets a name, with the identifier
    // itself in the place of the known word. A journal entry can thus be displayed instead of
    // being rejected.
    QTest::newRow("command name, a list another version knows")
        << commandName({DocumentCommand::Action::OpenFile, "xyz"})
        << QStringLiteral("Remplacement dans xyz du fichier ouvert");
    // These two names come from the list kinds and not from the Messages namespace, but they are
    // shown to the user as well, so their wording is fixed in the same table.
    QTest::newRow("text list name") << textListKind().listName << QStringLiteral("Liste des expressions RTF");
    QTest::newRow("code list name") << codeListKind().listName << QStringLiteral("Liste des expressions CODE");
    // The day is above 12, so an exchange of day and month would be noticed. Hour, minute and
    // second have one digit each to check the padding: 9, 5 and 7 must appear as 09:05:07.
    const QDateTime started(QDate(2026, 12, 16), QTime(9, 5, 7));
    // The command name, the start time, the folder and the number of files fill the middle
    // paragraph. The last paragraph warns that files modified since then are left alone, and that
    // the undo can itself be undone.
    QTest::newRow("undo question")
        << undoQuestion(commandName(DocumentCommand::save()), started, "/m", 3)
        << QStringLiteral("Annuler la derni\u00e8re ex\u00e9cution ?\r\n\r\nEnregistrement des modifications, le "
                          "16/12/2026 09:05:07\r\nDossier : /m\r\n3 fichier(s) \u00e0 r\u00e9tablir\r\n\r\n"
                          "Un fichier modifi\u00e9 depuis sera laiss\u00e9 tel quel. Cette annulation pourra "
                          "elle-m\u00eame \u00eatre annul\u00e9e depuis l'historique des ex\u00e9cutions.");
    // The folder contains %1 on purpose. If the text were filled by successive arg() calls, a
    // later value would replace the %1 inside the path, and "/m%1" would turn into something like
    // "/m2".
    QTest::newRow("undo question, a run of the history")
        << undoChosenQuestion(commandName(DocumentCommand::save()), started, "/m%1", 2)
        << QStringLiteral("Annuler cette ex\u00e9cution ?\r\n\r\nEnregistrement des modifications, le "
                          "16/12/2026 09:05:07\r\nDossier : /m%1\r\n2 fichier(s) \u00e0 r\u00e9tablir\r\n\r\n"
                          "Un fichier modifi\u00e9 depuis sera laiss\u00e9 tel quel. Cette annulation pourra "
                          "elle-m\u00eame \u00eatre annul\u00e9e depuis l'historique des ex\u00e9cutions.");
    // For an undo that was interrupted, the opening changes to ask whether to finish it. The
    // details and the closing warning are the same as in the two rows above.
    QTest::newRow("undo question, an undo cut short")
        << finishUndoQuestion(commandName(DocumentCommand::save()), started, "/m", 1)
        << QStringLiteral("Une annulation de cette ex\u00e9cution a \u00e9t\u00e9 interrompue. La terminer ?\r\n\r\n"
                          "Enregistrement des modifications, le 16/12/2026 09:05:07\r\nDossier : /m\r\n1 fichier(s) "
                          "\u00e0 r\u00e9tablir\r\n\r\nUn fichier modifi\u00e9 depuis sera laiss\u00e9 tel quel. "
                          "Cette annulation pourra elle-m\u00eame \u00eatre annul\u00e9e depuis l'historique des "
                          "ex\u00e9cutions.");
    // The time identifies the later run that touched the file, in the same format as in the
    // questions above. ChangedSinceRun has no such detail and serves when no run is named.
    QTest::newRow("changed by a later run")
        << changedByLaterRun(started)
        << QStringLiteral("Modifi\u00e9 depuis par une ex\u00e9cution plus r\u00e9cente (celle du 16/12/2026 "
                          "09:05:07) : laiss\u00e9 tel quel.");
    QTest::newRow("run taken back") << runTakenBack(started) << QStringLiteral("annul\u00e9e le 16/12/2026 09:05:07");
    // This text describes an undo by the run it took back, so it names that run's command and
    // time. runTakenBack above is the reverse view: the run itself, marked with the time at which
    // it was undone.
    QTest::newRow("undone run") << undoneRun(commandName(DocumentCommand::save()), started)
                                << QStringLiteral("de : Enregistrement des modifications du 16/12/2026 09:05:07");
    // The two counts are different things: 5 files were written by the run, and 4 of them still
    // have the content it wrote. The state word passed last closes the line.
    QTest::newRow("history line")
        << historyLine(3, started, commandName(DocumentCommand::save()), "/m", "liste.txt", 5, 4, RunDone)
        << QStringLiteral("3. 16/12/2026 09:05:07 \u2014 Enregistrement des modifications \u2014 dossier \"/m\" "
                          "\u2014 liste : liste.txt \u2014 5 fichier(s) \u00e9crit(s), 4 encore tel(s) "
                          "qu'\u00e9crit(s) \u2014 termin\u00e9e");
    // An empty list name removes the whole "liste :" part together with its dash, rather than
    // leaving a label with nothing behind it. A count of 0 is still printed.
    QTest::newRow("history line without a list")
        << historyLine(1, started, commandName(DocumentCommand::save()), "/m", "", 1, 0, RunCutShort)
        << QStringLiteral("1. 16/12/2026 09:05:07 \u2014 Enregistrement des modifications \u2014 dossier \"/m\" "
                          "\u2014 1 fichier(s) \u00e9crit(s), 0 encore tel(s) qu'\u00e9crit(s) \u2014 interrompue");
    // The first list holds the restored files and the second those left alone, with their reasons.
    // When the first is empty but the second is not, the heading says that nothing was restored
    // instead of announcing a finished undo.
    QTest::newRow("undo outcome, nothing restored")
        << undoOutcome({}, {"b.rtf : chang\u00e9"}, {})
        << QStringLiteral("Aucun fichier n'a \u00e9t\u00e9 r\u00e9tabli.\r\n\r\n1 fichier(s) laiss\u00e9(s) tel(s) "
                          "quel(s) :\r\n    b.rtf : chang\u00e9");
    // With all three lists empty the undo counts as finished, and a sentence says that there was
    // nothing to restore. It is worded differently from the row above, where files existed but
    // were left.
    QTest::newRow("undo outcome, nothing") << undoOutcome({}, {}, {})
                                           << QStringLiteral("Annulation termin\u00e9e.\r\n\r\nAucun fichier "
                                                             "n'\u00e9tait \u00e0 r\u00e9tablir.");
    // Thirteen names are one more than the outcome text displays, the smallest case in which the
    // list is shortened.
    QStringList thirteen;
    QString twelveShown;
    for (int i = 1; i <= 13; ++i) {
        thirteen.append(QStringLiteral("f%1.rtf").arg(i));
        // Only the first twelve names go into the expected text, each on its own line with an
        // indent of four spaces. If the display limit changes, this bound, the number of names and
        // the remainder below must change with it.
        if (i <= 12)
            twelveShown += QStringLiteral("\r\n    f%1.rtf").arg(i);
    }
    // The heading gives the full count of 13, twelve names follow, and the remainder is 13 - 12 =
    // 1. The list of files left alone is short and keeps its own heading and count, unaffected by
    // the cut.
    QTest::newRow("undo outcome, a long list shortened")
        << undoOutcome(thirteen, {"b.rtf : chang\u00e9"}, {})
        << QStringLiteral("Annulation termin\u00e9e.\r\n\r\n13 fichier(s) r\u00e9tabli(s) :") + twelveShown
               + QStringLiteral("\r\n    ... et 1 autre(s) : voir le rapport de la derni\u00e8re ex\u00e9cution"
                                "\r\n\r\n1 fichier(s) laiss\u00e9(s) tel(s) quel(s) :\r\n    b.rtf : chang\u00e9");
    // The figures are, in order, files written, lines applied, occurrences replaced, files
    // unchanged, files left and files failed. Zero files left is still printed here, whereas the
    // totals for a run and a preview drop that part.
    QTest::newRow("report summary")
        << reportSummary(commandName(textListKind().allFilesCommand()), "/m", 2, 3, 5, 1, 0, 1)
        << QStringLiteral("Remplacement dans le texte de tous les fichiers \u2014 dossier \"/m\"\r\n2 fichier(s) "
                          "\u00e9crit(s), 3 ligne(s) appliqu\u00e9e(s), 5 occurrence(s) remplac\u00e9e(s) ; 1 "
                          "fichier(s) sans changement, 0 laiss\u00e9(s) tel(s) quel(s), 1 en \u00e9chec.");
    // The accepted names are joined with "ou" and the rejected value is quoted at the end. The
    // names come from the caller, so the sentence follows the list it is given.
    QTest::newRow("run list unknown") << runListUnknown("tout", {"code", "text"})
                                      << QStringLiteral("--run attend code ou text, et non \"tout\"");
    QTest::newRow("file written line") << fileWrittenLine("/m/a.rtf", 2, 3)
                                       << QStringLiteral("/m/a.rtf : 2 ligne(s) appliqu\u00e9e(s), 3 occurrence(s)");
    // The arguments are files written, files in all, files left and files processed. With 0 left,
    // the part about them disappears; the row with 1 left, further down, shows it in place.
    QTest::newRow("run total") << runTotal(2, 5, 0, 3)
                               << QStringLiteral("Total : 2 fichier(s) \u00e9crit(s) sur 5 ; 3 fichier(s) "
                                                 "trait\u00e9(s)");
    // The line runs place, text before, found text, replacement, text after. The surrounding text
    // is passed with its own spaces, so the space in "Cher " is what separates it from the
    // bracket.
    QTest::newRow("preview occurrence line")
        << previewOccurrenceLine("Cher ", "client", "patient", ",", storyName(HeaderStory, 0, {}, 0))
        << QStringLiteral("    En-t\u00eate\u00a0: ...Cher [client -> patient],...");
    // With an empty place, the name and its colon are both left out and the line begins directly
    // with the dots. The doubled backslash stands for a single one in the document's code.
    QTest::newRow("preview occurrence line, code") << previewOccurrenceLine("\\f0 ", "Arial", "Helvetica", ";", {})
                                                   << QStringLiteral("    ...\\f0 [Arial -> Helvetica];...");
    QTest::newRow("run total, files left")
        << runTotal(2, 5, 1, 3)
        << QStringLiteral("Total : 2 fichier(s) \u00e9crit(s) sur 5, 1 laiss\u00e9(s) tel(s) quel(s) ; 3 fichier(s) "
                          "trait\u00e9(s)");
    // The arguments are files to modify, unchanged, left, failed and processed. The zero for files
    // left removes its part, but the zero for failures is printed, so the two zeros in this call
    // are not treated alike.
    QTest::newRow("preview total")
        << previewTotal(2, 1, 0, 0, 3)
        << QStringLiteral("Aper\u00e7u : 2 fichier(s) \u00e0 modifier, 1 sans changement, 0 en \u00e9chec ; 3 "
                          "fichier(s) trait\u00e9(s). Rien n'a \u00e9t\u00e9 \u00e9crit.");
    // Here 2 to modify, 1 unchanged, 2 left and 0 failed make 5, yet 3 is shown as processed: the
    // total is the figure passed in and not a sum, and the files left are outside it.
    QTest::newRow("preview total, files left")
        << previewTotal(2, 1, 2, 0, 3)
        << QStringLiteral("Aper\u00e7u : 2 fichier(s) \u00e0 modifier, 1 sans changement, 2 laiss\u00e9(s) tel(s) "
                          "quel(s), 0 en \u00e9chec ; 3 fichier(s) trait\u00e9(s). Rien n'a \u00e9t\u00e9 "
                          "\u00e9crit.");

    // Files a command leaves or refuses.
    QTest::newRow("in-place copy not kept")
        << inPlaceCopyNotKept(cause)
        << QStringLiteral("Sa copie de s\u00e9curit\u00e9 n'a pas pu \u00eatre \u00e9crite avant de l'\u00e9crire sur "
                          "place : Permission non accord\u00e9e");
    QTest::newRow("changed during run")
        << ChangedDuringRun
        << QStringLiteral("Modifi\u00e9 pendant l'ex\u00e9cution par un autre programme : laiss\u00e9 tel quel.");
    QTest::newRow("link outside folder") << LinkOutsideFolder
                                         << QStringLiteral(
                                                "Lien vers un fichier hors du dossier : laiss\u00e9 tel quel.");
    QTest::newRow("not a document") << NotADocument
                                    << QStringLiteral("Ni un document RTF ni un fichier texte (il contient des octets "
                                                      "qui ne sont pas du texte) : laiss\u00e9 tel quel.");
    QTest::newRow("same file")
        << sameFileAs("a.rtf")
        << QStringLiteral("Autre nom du fichier \"a.rtf\", d\u00e9j\u00e0 trait\u00e9 : laiss\u00e9 tel quel.");
    // The path comes first and the reason second, in parentheses. The reason is inserted as given,
    // without a capital or a full stop being added.
    QTest::newRow("file left line") << fileLeftLine("/m/a.jpg", "pas un document")
                                    << QStringLiteral("Laiss\u00e9 tel quel : /m/a.jpg (pas un document)");
    // The block of files left alone has the same layout as in undoOutcome: a count, then one
    // indented name per line with its reason. An introductory sentence precedes it here.
    QTest::newRow("run left files")
        << runLeftFiles({"a.jpg : pas un document"})
        << QStringLiteral("Des fichiers ont \u00e9t\u00e9 laiss\u00e9s tels quels.\r\n\r\n1 fichier(s) "
                          "laiss\u00e9(s) tel(s) quel(s) :\r\n    a.jpg : pas un document");
    QTest::newRow("preview left files") << previewLeftFiles(
        2) << QStringLiteral("2 fichier(s) que le remplacement laisserait tel(s) quel(s), voir la liste.");
    // The size found comes before the limit, both in megabytes. The sample is one above the limit,
    // so the order of the two numbers can be checked.
    QTest::newRow("file too large")
        << fileTooLarge(file, 513, 512)
        << QStringLiteral("Le fichier \"/mod\u00e8les/a.rtf\" est trop volumineux pour \u00eatre trait\u00e9 (513 Mo ; "
                          "au plus 512 Mo). Il n'a pas \u00e9t\u00e9 lu.");
    // No figures appear because this message concerns the memory available and not a fixed limit.
    // It says that the file was not processed, where fileTooLarge says that it was not even read.
    QTest::newRow("file too large for memory")
        << fileTooLargeForMemory(file)
        << QStringLiteral("Le fichier \"/mod\u00e8les/a.rtf\" est trop volumineux pour la m\u00e9moire disponible : il "
                          "n'a pas \u00e9t\u00e9 trait\u00e9.");
}

// Runs once for each row of the table. The comparison is exact, with no trimming or folding of
// case, so a lost double space or a no-break space turned into an ordinary one is a failure,
// reported under the name of its row.
void TestMessages::wording()
{
    // The names fetched here must match those given to addColumn, since they are looked up as
    // strings while the test runs and not checked by the compiler.
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// A main function without a GUI application is enough, because the texts are built and compared
// without any window.
QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
