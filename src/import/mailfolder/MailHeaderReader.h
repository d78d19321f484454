#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

/// Reads the header block of one mail message file: the lines up to the first empty line,
/// with folded lines joined to their header and each header decoded as UTF-8 where it is
/// valid UTF-8, else as Windows Latin 1. The message body is never read.
///
/// Only regular files are opened, and never through a link to a device or a FIFO, so a
/// stray /dev/zero or pipe in a mail folder can neither block nor flood the reader. The
/// header block is read up to MaxHeaderBytes; a header cut there loses its unfinished
/// last address item and the result says it was cut.
class MailHeaderReader
{
public:
    static constexpr qsizetype MaxHeaderBytes = 1024 * 1024;
    /// One header, its folded lines joined, never grows beyond this.
    static constexpr qsizetype MaxLineBytes = 1024 * 1024;

    enum class Status {
        Read,
        NotRegularFile,
        Unreadable,
    };

    struct Result
    {
        Status status = Status::Unreadable;
        QStringList lines;
        /// The block or a line was longer than its cap; what came before the cap was kept.
        bool cut = false;
        QString errorString;
    };

    static Result read(const QString& filePath);
    /// Reads from an open device; tests pass a QBuffer.
    static Result read(QIODevice& device);

    /// Header bytes as text: UTF-8 where valid, else Windows Latin 1.
    static QString decodeHeaderText(const QByteArray& bytes);
};
