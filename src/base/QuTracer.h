#pragma once

#include <QList>
#include <QString>

/// The call trace that the problem report window shows as its technical details.
namespace QuTracer {

/// The program-wide list of trace points. Nothing adds points, so it stays empty.
extern const QList<qint32> myTrace;

/// "/" and the decimal value of each point, in list order.
QString traceText(const QList<qint32>& points);

/// The trace text of myTrace.
QString GetTrace();

} // namespace QuTracer
