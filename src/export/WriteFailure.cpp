/*
 * Reports why a write failed: begin clears errno, and reason prefers a set errno over the device's
 * own text.
 */
#include "export/WriteFailure.h"

#include <QFileDevice>
#include <QIODevice>

#include <cerrno>

namespace WriteFailure {

void begin()
{
    errno = 0;
}

QString reason(const QIODevice& device)
{
    const int error = errno;
    return error != 0 ? qt_error_string(error) : device.errorString();
}

bool flushed(QIODevice& device)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || file->flush();
}

} // namespace WriteFailure
