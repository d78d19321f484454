#pragma once

#include "widgets/LaidOutBuilder.h"

#include <QSize>
#include <QString>

class QWidget;

/// What the support windows share around their layout tables (LaidOut rows).
namespace SupportWindowLayout {

/// Gives a support window its name, title, laid-out size and font; it is discarded when it
/// closes.
void prepareWindow(QWidget* window, const char* objectName, const QString& title, QSize size);

/// Shows the window, also when it was minimised, and brings it to the front.
void bringToFront(QWidget* window);

/// Keeps each control on its row's edges as the window, at its laid-out size now, is resized.
std::function<void(QWidget*, const LaidOut::Control&)> followEdges(QWidget* window);

/// Makes the rows' controls as children of the window (which has its laid-out font and size
/// already), binds them into `ui` and keeps them on their edges as the window is resized.
template <class Ui> void build(QWidget* window, const QList<LaidOut::Control>& rows, Ui& ui)
{
    LaidOut::build(rows, window, ui, followEdges(window));
}

} // namespace SupportWindowLayout
