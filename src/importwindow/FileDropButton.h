#pragma once

#include <QList>
#include <QPushButton>
#include <QUrl>

/// A push button that takes file drops. Any drag that carries URLs is let in; whether the
/// dropped item is the right kind (file or folder) is the window's decision, so a refused
/// drop can still be answered (with the beep) instead of the cursor just saying no.
class FileDropButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FileDropButton(QWidget* parent = nullptr);

signals:
    /// The URLs of a drop, in the order the drag carried them.
    void urlsDropped(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
