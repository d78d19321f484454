#pragma once

#include <QCoreApplication>
#include <QEvent>

/// Runs what the event loop has pending, closed windows' deletions included.
inline void settleEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
