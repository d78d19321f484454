/*
 * Accepts every drag that carries URLs on enter, move and drop, and on a drop passes all of its
 * URLs on through urlsDropped.
 */
#include "FileDropButton.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

FileDropButton::FileDropButton(QWidget* parent)
    : QPushButton(parent)
{ }

void FileDropButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FileDropButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FileDropButton::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    emit urlsDropped(event->mimeData()->urls());
}
