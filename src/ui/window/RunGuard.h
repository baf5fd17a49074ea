#pragma once
#include <QList>
#include <QPointer>

class QWidget;
class QAction;
class TForm1;

// Marks an all-files run of the window. While it lives, the commands that would
// interfere with the run (a second run, list edits and purges, folder or mask
// changes, delete, save, settings save, closing) are disabled; Esc still reaches
// the window and stops the run.
class RunGuard
{
public:
    explicit RunGuard(TForm1 &form);
    ~RunGuard();
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

private:
    TForm1 &m_form;
    QList<QPointer<QWidget>> m_widgets;
    QList<QPointer<QAction>> m_actions;
};
