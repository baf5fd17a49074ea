#pragma once
#include "files/FileMask.h"

#include <QListWidget>

// The files of one folder that match a mask, sorted without regard to case.
// Making an item current by program raises no signal: only the user's own
// selection changes, clicks and re-reads emit changed().
class TJvFileListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TJvFileListBox(QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    QString mask() const { return m_mask; }
    // Takes the folder and re-reads, also when it is the folder already listed.
    // A folder that does not exist, or cannot be read, is refused with an AppError;
    // folder and items stay.
    void setFolder(const QString &folder);
    // Takes the mask; re-reads when it differs from the current one.
    void setMask(const QString &mask);
    // Lists the folder again; an AppError when it is gone or cannot be read, the list emptied.
    void reRead();
    // The files of the mask whose names cannot be decoded, as the list names them
    // ("\xNN" for a byte that does not decode): not listed, not done.
    const QStringList &undecodableNames() const { return m_undecodableNames; }

    int itemIndex() const { return currentRow(); }
    // Selects item i silently; an index outside the items leaves no current item.
    void setItemIndex(int index);
    // The list's folder joined to the current item's name; empty when none is current.
    QString fileName() const;
    // The list's folder joined to item index's name.
    QString filePath(int index) const;
    // Every listed file's path, in the list's order.
    QStringList filePaths() const;

signals:
    void changed();
    void doubleClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void onCurrentRowChanged();
    void onItemClicked();

    void showListing(const QString &folder, const FolderListing &listing);

    QString m_folder;
    QString m_mask;
    QStringList m_undecodableNames;
    bool m_silent = false;
    bool m_changeReported = false;
};
