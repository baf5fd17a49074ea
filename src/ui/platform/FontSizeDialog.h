#pragma once
#include <QDialog>

class QComboBox;
class QFontComboBox;

// A font dialog that offers only scalable, non-symbol fonts and no size above a maximum.
class FontSizeDialog : public QDialog
{
    Q_OBJECT

public:
    FontSizeDialog(const QFont &initial, int maxPointSize, QWidget *parent = nullptr);
    QFont selectedFont() const;

private:
    QFontComboBox *m_family;
    QComboBox *m_size;
};
