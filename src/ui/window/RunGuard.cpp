/*
 * Only the outermost of nested guards disables the marked objects and enables them again; an inner
 * guard just moves the form's depth counter and keeps an empty list.
 */
#include "window/RunGuard.h"

#include "window/Unit1.h"

namespace {
// Widgets and commands both carry the "enabled" property.
const char *const Enabled = "enabled";
} // namespace

RunGuard::RunGuard(TForm1 &form) : m_form(form)
{
    if (m_form.m_runDepth++ > 0)
        return;
    for (QObject *object : form.findChildren<QObject *>()) {
        if (object->property("disabledDuringRuns").toBool() && object->property(Enabled).toBool()) {
            object->setProperty(Enabled, false);
            m_disabled.append(object);
        }
    }
}

RunGuard::~RunGuard()
{
    --m_form.m_runDepth;
    for (const QPointer<QObject> &object : std::as_const(m_disabled)) {
        // Null when the object was deleted during the run.
        if (object)
            object->setProperty(Enabled, true);
    }
}
