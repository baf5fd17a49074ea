#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>

// Every text the tool shows in a box or reports as an error, word for word (the
// typos and double spaces included: users and their notes know them so). The
// window, the core, the tools and the tests take them from here.
namespace Messages {

// Replacement commands.
inline const QString NoFilesInList = QStringLiteral("Pas de fichiers dans la  liste");
inline const QString NoPairsToProcess = QStringLiteral("Pas d'occurence \u00e0 traiter");
inline const QString IdenticalStrings = QStringLiteral("Les 2 chaines sont identiques");
inline const QString SeeRtfQuestion = QStringLiteral("Voir le RTF ?");
QString occurrenceNotFound(const QString &search);
QString occurrenceReplaced(const QString &search, const QString &replacement);
// The start question of the all-files run over the code list, which offers a backup.
QString codeRunQuestion(int files);
// The start question of the all-files run over the text list.
QString textRunQuestion(int files);
QString backupFailedQuestion(const QStringList &failedNames);
QString backupFolderNotMadeQuestion(const QString &folder);
// The count of an all-files run: (file, row) pairs applied.
QString filesProcessed(int count);

// Search.
QString notFound(const QString &term);
QString wildcardSyntaxError(const QString &pattern);

// Where a text stands: the body or a story beside it (headers, footers, notes, text
// boxes), as the formatted view labels the stories and the preview and the report name
// the place of an occurrence.
inline const QString BodyStory = QStringLiteral("Corps du texte");
inline const QString HeaderStory = QStringLiteral("En-t\u00eate");
inline const QString FooterStory = QStringLiteral("Pied de page");
inline const QString FootnoteStory = QStringLiteral("Note de bas de page");
inline const QString EndnoteStory = QStringLiteral("Note de fin");
inline const QString TextBoxStory = QStringLiteral("Zone de texte");
inline const QString FirstPageStory = QStringLiteral("premi\u00e8re page");
inline const QString LeftPagesStory = QStringLiteral("pages de gauche");
inline const QString RightPagesStory = QStringLiteral("pages de droite");
// story: one of the names above; number: a note's, 0 for none; pages: those a header or
// footer is for, empty for all; section: from 1, 0 where the document has one section.
QString storyName(const QString &story, int number, const QString &pages, int section);
// Where a row's occurrences in a file stood: each place and its count, in reading order.
QString occurrencePlaces(const QList<std::pair<QString, int>> &places);
// A row of a list that matched in no file (row from 0; search as looked for, its line
// breaks shown as the list writes them).
QString rowWithoutOccurrence(qsizetype row, const QString &search);

// Lists: how the window and the preview name each list, and what its commands replace in.
inline const QString TextListName = QStringLiteral("Liste des expressions RTF");
inline const QString CodeListName = QStringLiteral("Liste des expressions CODE");
inline const QString TextReplacedIn = QStringLiteral("le texte");
inline const QString CodeReplacedIn = QStringLiteral("le code");
inline const QString PurgeTextListQuestion = QStringLiteral("Purger la liste des expressions RTF");
inline const QString PurgeCodeListQuestion = QStringLiteral("Purger la liste des expressions CODE");
inline const QString ListsHelp = QStringLiteral(
    "Les listes se compl\u00e8tent automatiquement en cliquant droit sur le texte et en choisissant"
    "\"COLLER\"\r\n\r\nOn peut ajouter une ligne manuellement en appuyant sur la \"FLECHE BAS\" "
    "\u00e0 partir de la ligne pr\u00e9c\u00e9dente\r\n\r\nLes listes se corrigent en s\u00e9lectionnant le texte"
    "\r\n\r\nLes lignes se suppriment avec \"CTRL + SUPPR\"");
inline const QString KeyWithEqualSign = QStringLiteral("La cl\u00e9 ne doit pas contenir de signe \u00e9gal (\"=\")");
QString keyExists(const QString &key);
QString noSuchRow(int row);
QString listKeptAsCopy(const QString &path, const QString &copyPath);
// listName: how the window names the list (CodeListName, TextListName).
QString listChangedOnDiskQuestion(const QString &path, const QString &listName);

// Files and folders.
inline const QString FileLoadContext = QStringLiteral("JvFileListBox1Change\r\n"); // before the error of a file load
QString deleteFileQuestion(const QString &name);
QString recycleFailed(const QString &path, const QString &cause);
QString folderNotCreated(const QString &folder); // the backup folder
QString folderMissing(const QString &folder);
QString folderUnreadable(const QString &folder, const QString &cause);
// A file whose name the system's encoding cannot decode: what becomes of it.
inline const QString UndecodableName =
    QStringLiteral("Nom de fichier illisible dans le codage du syst\u00e8me : ni affich\u00e9, ni trait\u00e9, ni "
                   "sauvegard\u00e9. Renommez-le pour qu'il le soit.");
// Beside the file list: the files of the mask whose names cannot be decoded.
QString undecodableNamesSkipped(const QStringList &names);
QString folderNotMade(const QString &folder); // a folder of the program's data
inline const QString NothingSaved =
    QStringLiteral("Aucun fichier s\u00e9lectionn\u00e9 : rien n'a \u00e9t\u00e9 enregistr\u00e9");
inline const QString NoFileSelected = QStringLiteral("Aucun fichier n'est s\u00e9lectionn\u00e9.");
inline const QString FileNotWrittenWhole = QStringLiteral("Le fichier n'a pas pu \u00eatre \u00e9crit en entier.");
inline const QString FormerContentNotRestored =
    QStringLiteral(" Son contenu pr\u00e9c\u00e9dent n'a pas pu \u00eatre r\u00e9tabli.");
QString fileNotSaved(const QString &path, const QString &cause);
// Why a write over a file's own bytes did not start: its safety copy could not be kept.
QString inPlaceCopyNotKept(const QString &cause);
QString fileNotRead(const QString &path, const QString &cause);
// A document larger than a command reads (megabytes: its size, the largest read).
QString fileTooLarge(const QString &path, qint64 megabytes, qint64 largestMegabytes);
QString fileTooLargeForMemory(const QString &path);
QString fileNotCreated(const QString &path, const QString &cause);
QString fileNotOpened(const QString &path, const QString &cause);
QString unwritableCharacter(const QString &path, const QString &character, uint code, qsizetype line);
// An RTF document whose groups or fields nest deeper than can be read without loss.
QString nestedTooDeep(const QString &path);
// A command on a view whose file is not the one the list highlights.
QString otherFileQuestion(const QString &highlightedName, const QString &viewFile);
QString changedOnDiskQuestion(const QString &file);
QString missingOnDiskQuestion(const QString &file);
QString startFileNotListed(const QString &name, const QString &mask);
// Beside the file list: how many files it lists.
QString filesListed(int count);

// Settings, window, start.
inline const QString SettingsLoadContext =
    QStringLiteral("INI_GET: 633\r\n\r\n"); // before the error of a settings load step
QString cannotWriteTo(const QString &path);
QString notAPosition(const QString &stored);
QString notAnInteger(const QString &text);
QString windowStaysOpen(const QString &error);
inline const QString StyleMissing = QStringLiteral("Style \"Metropolis UI Blue\" introuvable");
QString onePathOnly(const QString &extra);
QString unknownOption(const QString &name);
QString optionTakesNoValue(const QString &option);
QString optionNeedsValue(const QString &option, const QString &valueName);
QString noFolderNorFile(const QString &path);

// Undo journal, undo and run report.
QString journalNotWritten(const QString &folder, const QString &cause);
QString journalBusy(const QString &folder);
inline const QString NothingToUndo = QStringLiteral("Aucune ex\u00e9cution \u00e0 annuler.");
inline const QString RunNotFinished = QStringLiteral(
    "La derni\u00e8re ex\u00e9cution n'est pas termin\u00e9e : elle ne peut pas encore \u00eatre annul\u00e9e.");
inline const QString ChangedSinceRun = QStringLiteral("Modifi\u00e9 depuis l'ex\u00e9cution : laiss\u00e9 tel quel.");
inline const QString MissingSinceRun =
    QStringLiteral("Supprim\u00e9 ou d\u00e9plac\u00e9 depuis l'ex\u00e9cution : laiss\u00e9 tel quel.");
// Another run holds the folder: its program, process and user, each empty (0) when unknown.
QString folderBusy(const QString &folder, const QString &program, qint64 pid, const QString &user);
// Why a run leaves a file as it is.
inline const QString ChangedDuringRun =
    QStringLiteral("Modifi\u00e9 pendant l'ex\u00e9cution par un autre programme : laiss\u00e9 tel quel.");
inline const QString LinkOutsideFolder = QStringLiteral("Lien vers un fichier hors du dossier : laiss\u00e9 tel quel.");
inline const QString NotADocument =
    QStringLiteral("Ni un document RTF ni un fichier texte (il contient des octets qui ne sont pas du texte) : "
                   "laiss\u00e9 tel quel.");
QString sameFileAs(const QString &firstName);
inline const QString WrittenNotNoted = QStringLiteral("L'ex\u00e9cution s'est interrompue avant de noter ce qu'elle a "
                                                      "\u00e9crit dans ce fichier : laiss\u00e9 tel quel.");
// A run taken back whose document a later run changed: when that run started.
QString changedByLaterRun(const QDateTime &started);
inline const QString JournalEntryUnreadable = QStringLiteral(
    "Entr\u00e9e du journal illisible : les fichiers qu'elle gardait ne peuvent pas \u00eatre r\u00e9tablis.");
inline const QString JournalEntryDamagedFile = QStringLiteral(
    "Ce que le journal gardait de ce fichier est ab\u00eem\u00e9 : il ne peut pas \u00eatre r\u00e9tabli.");
inline const QString UndoTargetGone =
    QStringLiteral("L'ex\u00e9cution que cette annulation reprenait n'est plus dans le journal.");
inline const QString NothingRestored = QStringLiteral("Aucun fichier n'a \u00e9t\u00e9 r\u00e9tabli.");
// What the journal repaired or set aside, told once.
QString journalIndexRebuilt(const QString &index, const QString &setAside, qsizetype runs);
QString journalIndexMissing(const QString &folder, qsizetype runs);
QString journalRunSetAside(const QString &folder, const QString &setAside);
QString journalNotRepaired(const QString &folder, const QString &cause);
// The names of the commands that write documents, as the undo and the report name them;
// replacedIn is what a list kind's commands replace in (CodeReplacedIn, TextReplacedIn).
QString allFilesCommandName(const QString &replacedIn);
QString openFileCommandName(const QString &replacedIn);
inline const QString SaveCommandName = QStringLiteral("Enregistrement des modifications");
inline const QString UndoCommandName = QStringLiteral("Annulation d'une ex\u00e9cution");
// Undo and report of the last run; command is the name of the command the run was.
QString undoQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files);
// The same for a run chosen in the history, and for an undo cut short, which the undo finishes.
QString undoChosenQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files);
QString finishUndoQuestion(const QString &command, const QDateTime &started, const QString &folder, qsizetype files);
// What an undo did; each list holds "name : why" texts, shortened past a few names.
QString undoOutcome(const QStringList &restored, const QStringList &left, const QStringList &failed);
// The end of an all-files run that left files as they were; "name : why" texts, shortened past a few.
QString runLeftFiles(const QStringList &left);
inline const QString NoRunYet = QStringLiteral("Aucune commande n'a encore \u00e9crit de document.");
inline const QString ReportTitle = QStringLiteral("Rapport de la derni\u00e8re ex\u00e9cution");
QString reportSummary(const QString &command, const QString &folder, int written, int rows, int occurrences,
                      int unchanged, int left, int failed);
inline const QString ReportStopped = QStringLiteral("L'ex\u00e9cution a \u00e9t\u00e9 arr\u00eat\u00e9e (\u00c9chap).");
inline const QString ReportEndedByError = QStringLiteral("L'ex\u00e9cution s'est arr\u00eat\u00e9e sur une erreur.");
inline const QStringList ReportColumns = {QStringLiteral("Fichier, ligne"), QStringLiteral("Recherche"),
                                          QStringLiteral("Remplacement"), QStringLiteral("Occurrences"),
                                          QStringLiteral("Emplacements")};
inline const QString ReportWrittenFiles = QStringLiteral("Fichiers \u00e9crits");
inline const QString ReportLeftFiles = QStringLiteral("Fichiers laiss\u00e9s tels quels");
inline const QString ReportFailedFiles = QStringLiteral("Fichiers en \u00e9chec");
inline const QString ReportNotReachedFiles = QStringLiteral("Fichiers non trait\u00e9s");
inline const QString ReportRowsWithoutOccurrence = QStringLiteral("Lignes de la liste sans occurrence");
QString reportRow(qsizetype row); // a row of the list, from 0
inline const QString SaveReportCsv = QStringLiteral("Enregistrer en CSV...");
inline const QString CloseReport = QStringLiteral("Fermer");
inline const QString SaveReportCsvTitle = QStringLiteral("Enregistrer le rapport en CSV");
inline const QString CsvFilter = QStringLiteral("Fichiers CSV (*.csv)");
inline const QString ReportCsvFileName = QStringLiteral("rapport.csv");
inline const QString NoReportKept =
    QStringLiteral("Le rapport de cette ex\u00e9cution n'a pas \u00e9t\u00e9 gard\u00e9.");

// The history of the runs the journal keeps.
// When a run started, as the undo, the report and the history show it.
QString runDate(const QDateTime &started);
inline const QString HistoryTitle = QStringLiteral("Historique des ex\u00e9cutions");
inline const QString HistoryRunsName = QStringLiteral("Ex\u00e9cutions gard\u00e9es par le journal");
inline const QStringList HistoryColumns = {QStringLiteral("N\u00b0"),
                                           QStringLiteral("Date"),
                                           QStringLiteral("Commande"),
                                           QStringLiteral("Dossier"),
                                           QStringLiteral("Liste"),
                                           QStringLiteral("Fichiers \u00e9crits"),
                                           QStringLiteral("Encore tels qu'\u00e9crits"),
                                           QStringLiteral("\u00c9tat")};
inline const QString HistoryUndo = QStringLiteral("Annuler cette ex\u00e9cution");
inline const QString HistoryReport = QStringLiteral("Voir son rapport");
inline const QString CloseHistory = QStringLiteral("Fermer l'historique");
inline const QString NoRunInJournal = QStringLiteral("Le journal d'annulation ne garde aucune ex\u00e9cution.");
inline const QString RunDone = QStringLiteral("termin\u00e9e");
inline const QString RunStopped = QStringLiteral("arr\u00eat\u00e9e (\u00c9chap)");
inline const QString RunFailed = QStringLiteral("arr\u00eat\u00e9e sur une erreur");
inline const QString RunGoing = QStringLiteral("en cours");
inline const QString RunCutShort = QStringLiteral("interrompue");
QString runTakenBack(const QDateTime &when);
// What an undo took back, in the history's list column.
QString undoneRun(const QString &command, const QDateTime &started);
QString historyLine(int number, const QDateTime &started, const QString &command, const QString &folder,
                    const QString &list, qsizetype written, qsizetype held, const QString &state);
QString noRunNumbered(int number);

// Runs from the command line.
inline const QString RunOptionHelp = QStringLiteral(
    "Applique la liste du code (code) ou du texte (text) \u00e0 tous les fichiers d'un dossier, sans fen\u00eatre");
inline const QString FolderOptionHelp = QStringLiteral("Le dossier des fichiers \u00e0 traiter (avec --run)");
inline const QString MaskOptionHelp = QStringLiteral("Le filtre des fichiers (avec --run ; *.rtf par d\u00e9faut)");
inline const QString ListOptionHelp =
    QStringLiteral("Le fichier de liste \u00e0 appliquer (avec --run ; par d\u00e9faut celui du programme)");
inline const QString PreviewOptionHelp =
    QStringLiteral("N'\u00e9crit rien : affiche ce que --run remplacerait, fichier par fichier");
inline const QString BackupOptionHelp =
    QStringLiteral("Copie d'abord les fichiers dans le sous-dossier SAUVE du dossier (avec --run)");
inline const QString UndoOptionHelp = QStringLiteral(
    "Annule la derni\u00e8re ex\u00e9cution (fen\u00eatre ou ligne de commande), ou celle de num\u00e9ro N "
    "(voir --history)");
inline const QString HistoryOptionHelp =
    QStringLiteral("Affiche les ex\u00e9cutions que garde le journal, num\u00e9rot\u00e9es pour --undo");
inline const QString HistoryAlone = QStringLiteral("--history s'emploie seul");
QString undoNeedsNumber(const QString &value);
// names: those --run takes.
QString runListUnknown(const QString &value, const QStringList &names);
inline const QString RunNeedsFolder = QStringLiteral("--run demande --folder <dossier>");
QString optionNeedsRun(const QString &option);
inline const QString RunWithUndo = QStringLiteral("--run et --undo ne s'emploient pas ensemble");
QString noSuchFolder(const QString &folder);
QString backupFailed(const QString &backupFolder, const QStringList &failedNames);
QString fileWrittenLine(const QString &path, int rows, int occurrences);
QString runProgressLine(qsizetype done, qsizetype total, const QString &name);
QString runTotal(int filesWritten, qsizetype files, int left, int count);
QString runStoppedOnError(int filesWritten);
QString previewFileLine(const QString &path, int rows, int occurrences);
QString previewRowLine(qsizetype row, const QString &search, const QString &replacement, int occurrences);
// story: where the occurrence stands (storyName), empty in the code list's text.
QString previewOccurrenceLine(const QString &before, const QString &found, const QString &replacement,
                              const QString &after, const QString &story);
QString previewFailedLine(const QString &path, const QString &reason);
QString previewTotal(int changed, int unchanged, int left, int failed, int count);
QString undoneLine(const QString &path);
QString fileLeftLine(const QString &path, const QString &reason);
QString undoFailedLine(const QString &path, const QString &reason);
QString undoTotal(const QString &command, const QDateTime &started, int restored, int left, int failed);

inline const QStringList ReportCsvHeader = {QStringLiteral("Fichier"),      QStringLiteral("R\u00e9sultat"),
                                            QStringLiteral("Ligne"),        QStringLiteral("Recherche"),
                                            QStringLiteral("Remplacement"), QStringLiteral("Occurrences"),
                                            QStringLiteral("Motif"),        QStringLiteral("Emplacements")};
inline const QString ReportWritten = QStringLiteral("\u00e9crit");
inline const QString ReportLeft = QStringLiteral("laiss\u00e9 tel quel");
inline const QString ReportFailed = QStringLiteral("\u00e9chec");
inline const QString ReportNotReached = QStringLiteral("non trait\u00e9");
inline const QString ReportNoOccurrence = QStringLiteral("aucune occurrence");

// Preview of an all-files run: where each occurrence stands; opening an occurrence it lists.
inline const QString PreviewPlaceColumn = QStringLiteral("Emplacement");
inline const QString PreviewSummaryName = QStringLiteral("R\u00e9sum\u00e9 de l'aper\u00e7u");
QString notInFileList(const QString &name);
QString discardEditsQuestion(const QString &viewFile, const QString &name);
QString changedSincePreview(const QString &name);
// The preview's summary of the files the run would leave as they are.
QString previewLeftFiles(int count);

} // namespace Messages
