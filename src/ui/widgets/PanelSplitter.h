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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWantedHeight();

    int m_wantedHeight = -1;
};
