/*
 * Shrinks a window whose frame exceeds the work area, then moves it by its new frame.
 */
#include "platform/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void fitToWorkArea(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (frame.width() <= area.width() && frame.height() <= area.height())
        return; // it fits: where it stands is the position rules' to say
    // Frame thickness on each side: resize() takes the size without the frame, so an area 1000
    // wide with borders of 8 leaves 984.
    const QMargins margins(window.geometry().left() - frame.left(), window.geometry().top() - frame.top(),
                           frame.right() - window.geometry().right(), frame.bottom() - window.geometry().bottom());
    window.resize(window.size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window.minimumSize()));
    QRect fitted = window.frameGeometry();
    // Left and top are corrected last, so a window still too large keeps its top left corner in
    // view.
    fitted.moveRight(qMin(fitted.right(), area.right()));
    fitted.moveBottom(qMin(fitted.bottom(), area.bottom()));
    fitted.moveLeft(qMax(fitted.left(), area.left()));
    fitted.moveTop(qMax(fitted.top(), area.top()));
    window.move(fitted.topLeft());
}
