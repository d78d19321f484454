#pragma once

#include <QString>

class QIODevice;

/// Why a write to a device failed, in the system's words. After a short write ("No space left
/// on device" once part of a block fit) Qt's file classes keep no error text and say "Unknown
/// error", while the error number of the system call that failed still holds the reason.
///
/// Use: begin() right before the writes, reason() right after the one that failed, with no
/// other call between them that might touch the error number.
namespace WriteFailure {

void begin();
QString reason(const QIODevice& device);

/// Hands the bytes that a file device still buffers to the system, so that a write error shows
/// now rather than when its owner closes it. False on a write error; true for other devices.
bool flushed(QIODevice& device);

} // namespace WriteFailure
