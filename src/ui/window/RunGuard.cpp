#include "window/RunGuard.h"

#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

RunGuard::RunGuard(TForm1 &form) : m_form(form)
{
    if (m_form.m_runDepth++ > 0)
        return;
    const QList<QWidget *> widgets = {form.JvDirectoryEdit1, form.Edit_MAsk, form.JvFileListBox1,
                                      form.ValueListEditor1, form.ValueListEditor2, form.btn_rtf_1,
                                      form.btn_rtf_Tous, form.btn_Remplace_Code1, form.BTN_Remplace_CodeTOUS};
    for (QWidget *widget : widgets) {
        if (widget->isEnabled()) {
            widget->setEnabled(false);
            m_widgets.append(widget);
        }
    }
    const QList<QAction *> actions = {form.Supprimercefichier1, form.RTF_SAVE, form.INI_SAVE,
                                      form.PurgerlalistedesexpressionsRTF1, form.PurgerlalsitedesExpressionsCODE1,
                                      form.Collerdanslaliste1, form.CollerdanslaZoneremplacer1,
                                      form.Collerlexpressiondansallistedesmotsremplacer1,
                                      form.Collerlexpressiondanslalistedesmotsderemplacement1,
                                      form.Raffraichir1, form.Quitter1};
    for (QAction *action : actions) {
        if (action->isEnabled()) {
            action->setEnabled(false);
            m_actions.append(action);
        }
    }
}

RunGuard::~RunGuard()
{
    --m_form.m_runDepth;
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (widget)
            widget->setEnabled(true);
    }
    for (const QPointer<QAction> &action : std::as_const(m_actions)) {
        if (action)
            action->setEnabled(true);
    }
}
