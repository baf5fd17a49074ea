// Takes the pictures of the user guide (docs/aide/images) from the real window,
// offscreen, with the program's style, Qt's French texts and the real message boxes,
// over a copy of the sample letters:
//   guide_shots PROGRAM SAMPLES OUTDIR
// PROGRAM is tolvan_RTF (for the command line's picture), SAMPLES the folder of the
// sample letters, copied to Documents/Tolvan-RTF in the home folder, which should be
// a new one. Run by docs/aide/captures.sh.
#include "Startup.h"
#include "lists/ReplacementList.h"
#include "platform/PlatformServices.h"
#include "platform/QtMessageBoxService.h"
#include "platform/VisualStyle.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

const QStringList TextPairs = {QStringLiteral("\u00abVille\u00bb=Montreuil"),
                               QStringLiteral("Saint-Aubin=Saint-Aubin-sur-Mer"),
                               QStringLiteral("Jean Dupont=Marie Martin"),
                               QStringLiteral("assembl\u00e9e g\u00e9n\u00e9rale=assembl\u00e9e annuelle")};
const QStringList CodePairs = {QStringLiteral("Times New Roman=Liberation Serif"),
                               QStringLiteral("Arial=Liberation Sans")};

QString outFolder;

void wait(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window with the widgets drawn over it where they stand on the screen (boxes,
// dialogs, menus), on a canvas that holds them all.
void save(const QString &name, QWidget *window, const QList<QWidget *> &over = {})
{
    QRect canvas(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (const QWidget *widget : over)
        canvas |= QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QImage image(canvas.size() * window->devicePixelRatioF(), QImage::Format_RGB32);
    image.setDevicePixelRatio(window->devicePixelRatioF());
    image.fill(QColor(0x88, 0x8f, 0x99));
    QPainter painter(&image);
    painter.drawPixmap(window->mapToGlobal(QPoint(0, 0)) - canvas.topLeft(), window->grab());
    for (QWidget *widget : over)
        painter.drawPixmap(widget->mapToGlobal(QPoint(0, 0)) - canvas.topLeft(), widget->grab());
    painter.end();
    const QString path = QDir(outFolder).filePath(name + QStringLiteral(".png"));
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Answers the modal windows as they come, one step each: a picture, then a button.
class Answers : public QObject
{
public:
    struct Step
    {
        QString picture; // empty: none
        QString button;  // the caption without "&"; empty: the window is rejected
    };

    Answers(QWidget *window, QList<Step> steps) : m_window(window), m_steps(std::move(steps)) { startTimer(50); }
    bool done() const { return m_steps.isEmpty(); }

protected:
    void timerEvent(QTimerEvent *) override
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_steps.isEmpty() || modal == m_handled || m_busy)
            return;
        m_busy = true;
        m_handled = modal;
        const Step step = m_steps.takeFirst();
        wait(600); // a folder browser lists its folder, a box is laid out
        if (!step.picture.isEmpty())
            save(step.picture, m_window, {modal});
        if (step.button.isEmpty()) {
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        } else {
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
                if (button->text().remove(QLatin1Char('&')) == step.button)
                    chosen = button;
            }
            if (chosen) {
                QMetaObject::invokeMethod(chosen, "click", Qt::QueuedConnection);
            } else {
                std::fprintf(stderr, "no button \"%s\": the window is closed\n", qPrintable(step.button));
                QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
            }
        }
        m_busy = false;
    }

private:
    QWidget *m_window;
    QList<Step> m_steps;
    QPointer<QWidget> m_handled;
    bool m_busy = false;
};

void runAnswered(QWidget *window, const QList<Answers::Step> &steps, const std::function<void()> &command)
{
    Answers answers(window, steps);
    command();
    while (!answers.done())
        wait(50);
    wait(300);
}

// The command line's answer, drawn as a terminal shows it.
void commandLinePicture(const QString &program, const QString &letters, const QString &list)
{
    const QStringList arguments{QStringLiteral("--run"),    QStringLiteral("text"),
                                QStringLiteral("--folder"), letters,
                                QStringLiteral("--list"),   list,
                                QStringLiteral("--preview")};
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    const QString shownFolder = QStringLiteral("~/Documents/Tolvan-RTF");
    std::fflush(stdout);
    QString output = QString::fromUtf8(process.readAllStandardOutput());
    output.replace(letters, shownFolder);
    const QString prompt =
        QStringLiteral("$ tolvan_RTF --run text --folder %1 --list remplacements.txt --preview").arg(shownFolder);
    QStringList lines = QStringList{prompt} + output.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    QImage image(width + 24, int(lines.size()) * metrics.lineSpacing() + 24, QImage::Format_RGB32);
    image.fill(QColor(0x1e, 0x1e, 0x1e));
    QPainter painter(&image);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        painter.setPen(i == 0 ? QColor(0x8a, 0xe2, 0x34) : QColor(0xee, 0xee, 0xec));
        painter.drawText(12, 12 + metrics.ascent() + i * metrics.lineSpacing(), lines.at(i));
    }
    painter.end();
    const QString path = QDir(outFolder).filePath(QStringLiteral("ligne-de-commande.png"));
    image.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QtMessageBoxService boxes;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: guide_shots PROGRAM SAMPLES OUTDIR\n");
        return 2;
    }
    outFolder = args.at(3);
    QDir().mkpath(outFolder);
    installFrenchTranslations(app);
    applyVisualStyle(app, boxes);

    QTemporaryDir work;
    const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
    const QString letters = QDir(documents).filePath(QStringLiteral("Tolvan-RTF"));
    QDir().mkpath(letters);
    for (const QString &name : QDir(args.at(2)).entryList({QStringLiteral("*.rtf")}, QDir::Files))
        QFile::copy(QDir(args.at(2)).filePath(name), QDir(letters).filePath(name));
    const QString archives = QDir(documents).filePath(QStringLiteral("Archives 2025"));
    QDir().mkpath(archives);
    INI_SetExecutablePath(work.filePath(QStringLiteral("programme/tolvan_RTF")));
    QDir().mkpath(work.filePath(QStringLiteral("programme")));
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), archives);

    DesktopServices desktop;
    TForm1 form(boxes, desktop);
    form.resize(900, 640);
    form.show();
    wait(500);
    form.JvDirectoryEdit1->setText(letters);
    form.JvFileListBox1->setItemIndex(1);
    form.JvFileListBox1Change();
    form.ValueListEditor1->Strings().replaceLines(TextPairs);
    form.ValueListEditor2->Strings().replaceLines(CodePairs);
    wait(300);

    // Choosing a folder: the folder browser (from the documents folder, so that it shows
    // folders), and the folders last opened.
    form.JvDirectoryEdit1->setText(documents);
    runAnswered(&form, {{QStringLiteral("dossier"), {}}}, [&] { form.Ouvrirundossier1->trigger(); });
    form.JvDirectoryEdit1->setText(letters);
    form.JvFileListBox1->setItemIndex(1);
    form.JvFileListBox1Change();
    form.menuBar()->setActiveAction(form.menuBar()->actions().constFirst());
    wait(400);
    if (QWidget *menu = QApplication::activePopupWidget()) {
        save(QStringLiteral("dossiers-recents"), &form, {menu});
        menu->close();
    }

    // The two lists.
    form.PageControl1->setCurrentIndex(0);
    wait(300);
    save(QStringLiteral("liste-texte"), &form);
    form.PageControl1->setCurrentIndex(1);
    wait(300);
    save(QStringLiteral("liste-code"), &form);
    form.PageControl1->setCurrentIndex(0);

    // The formatted view of a letter with a header and a footer, each labelled: the
    // window as tall as the screen, to show both.
    form.JvFileListBox1->setItemIndex(2);
    form.JvFileListBox1Change();
    form.resize(900, 900);
    wait(300);
    save(QStringLiteral("vue-en-tete-pied"), &form);
    form.resize(900, 640);
    form.JvFileListBox1->setItemIndex(1);
    form.JvFileListBox1Change();

    // The preview of the text list.
    form.Aperudesremplacements1->trigger();
    QWidget *preview = form.findChild<QDialog *>(QStringLiteral("PreviewDialog"));
    wait(1500);
    if (preview) {
        preview->resize(860, 560);
        wait(300);
        save(QStringLiteral("apercu"), preview);
        preview->close();
    }

    // A run over all files, its first box; then the report and the undo.
    runAnswered(&form,
                {{QStringLiteral("execution-question"), QStringLiteral("OK")},
                 {QStringLiteral("execution"), QStringLiteral("OK")},
                 {{}, QStringLiteral("OK")},
                 {{}, QStringLiteral("OK")}},
                [&] { form.btn_rtf_Tous->click(); });
    form.LastRunReport->trigger();
    wait(500);
    if (QWidget *report = QApplication::activeWindow(); report && report != &form) {
        report->resize(860, 520);
        if (auto *files = report->findChild<QTreeWidget *>()) {
            files->expandAll();
            files->setColumnWidth(0, 330);
        }
        wait(300);
        save(QStringLiteral("rapport"), report);
        report->close();
    }
    runAnswered(&form, {{QStringLiteral("annuler"), QStringLiteral("OK")}, {QStringLiteral("annuler-fait"), "OK"}},
                [&] { form.UndoLastRun->trigger(); });

    // The command line, over the same letters and pairs.
    const QString list = work.filePath(QStringLiteral("remplacements.txt"));
    QFile file(list);
    if (file.open(QIODevice::WriteOnly))
        file.write(TextPairs.join(QStringLiteral("\r\n")).toUtf8().prepend("\xef\xbb\xbf") + "\r\n");
    file.close();
    commandLinePicture(args.at(1), letters, list);

    form.close();
    return 0;
}
