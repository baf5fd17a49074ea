/*
 * Lets the user pick a font family and a point size from a fixed list cut off at the caller's
 * maximum. The constructor preselects both from the initial font, and after an accepted exec() the
 * caller reads the choice with selectedFont().
 */
#include "platform/FontSizeDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>

FontSizeDialog::FontSizeDialog(const QFont &initial, int maxPointSize, QWidget *parent)
    : QDialog(parent), m_family(new QFontComboBox(this)), m_size(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Police"));
    m_family->setObjectName(QStringLiteral("FontFamily"));
    m_family->setAccessibleName(QStringLiteral("Police"));
    // Naming both proportional and monospaced fonts lets both kinds in.
    m_family->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::ProportionalFonts
                             | QFontComboBox::MonospacedFonts);
    m_family->setCurrentFont(initial);

    m_size->setObjectName(QStringLiteral("FontSize"));
    m_size->setAccessibleName(QStringLiteral("Taille"));
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        // A maximum of 15 offers 6 to 14. The number is also stored as item data, which findData()
        // and selectedFont() use instead of the caption.
        if (size <= maxPointSize)
            m_size->addItem(QString::number(size), size);
    }
    // An initial size of 40 with a maximum of 24 selects 24. A size not in the list, such as 13,
    // is not found, and the largest size offered is selected.
    const int current = m_size->findData(qMin(initial.pointSize(), maxPointSize));
    m_size->setCurrentIndex(current >= 0 ? current : m_size->count() - 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Police :"), m_family);
    form->addRow(QStringLiteral("Taille :"), m_size);
    form->addRow(buttons);
}

QFont FontSizeDialog::selectedFont() const
{
    QFont font = m_family->currentFont();
    font.setPointSize(m_size->currentData().toInt());
    return font;
}
