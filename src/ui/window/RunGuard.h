#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class TForm1;

// Marks a widget or command of the window that would interfere with an all-files
// run (a second run, list edits and purges, folder or mask changes, delete, save,
// settings save, quit): the run disables it while it processes the window's
// messages. Marked where the object is created, so that no new command is forgotten.
template <typename Object> Object *disabledDuringRuns(Object *object)
{
    object->setProperty("disabledDuringRuns", true);
    return object;
}

// Marks an all-files run of the window. While it lives, every object of the window
// marked by disabledDuringRuns is disabled; Esc still reaches the window and stops
// the run. Objects disabled already stay as they are.
class RunGuard
{
public:
    explicit RunGuard(TForm1 &form);
    ~RunGuard();
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

private:
    TForm1 &m_form;
    QList<QPointer<QObject>> m_disabled;
};
