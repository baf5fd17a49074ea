#pragma once
#include <QSplitter>

// A vertical splitter whose first pane (a list panel) keeps the height it was
// given, also before the splitter is first laid out: until then the wanted
// height is remembered and applied at the first resize.
class PanelSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit PanelSplitter(QWidget *parent = nullptr);
    int firstPaneHeight() const;
    void setFirstPaneHeight(int height);
    // The first pane is height high while the splitter is designedHeight high, and takes
    // share of every pixel beyond it (gives it back below, down to its minimum), until
    // the user drags the handle.
    void setFirstPaneShare(int height, int designedHeight, double share);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWantedHeight();
    void applyShare();

    int m_wantedHeight = -1;
    int m_shareHeight = -1;
    int m_shareDesignedHeight = 0;
    double m_share = 0;
};
