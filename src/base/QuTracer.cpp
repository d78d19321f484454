/*
 * Turns trace points into text: the points 4 and 12 give "/4/12", and an empty list gives the
 * empty text.
 */
#include "QuTracer.h"

namespace QuTracer {

const QList<qint32> myTrace;

QString traceText(const QList<qint32>& points)
{
    QString text;
    for (qint32 point : points)
        text += QLatin1Char('/') + QString::number(point);
    return text;
}

QString GetTrace()
{
    return traceText(myTrace);
}

} // namespace QuTracer
