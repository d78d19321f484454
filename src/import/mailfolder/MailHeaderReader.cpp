#include "import/mailfolder/MailHeaderReader.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype ChunkBytes = 64 * 1024;

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A header cut by the cap ends in an unfinished address item ("To: a@example.org, b@exa"):
// keep it up to its last comma, or drop it when it has none.
QByteArray dropUnfinishedItem(const QByteArray& line)
{
    const qsizetype comma = line.lastIndexOf(',');
    return comma < 0 ? QByteArray() : line.left(comma + 1);
}

class HeaderLines
{
public:
    void addPhysicalLine(const QByteArray& line)
    {
        // A line that starts with a blank or a tab continues the header above it.
        const bool continuation = !line.isEmpty() && (line.front() == ' ' || line.front() == '\t');
        if (continuation && !m_lines.isEmpty()) {
            QByteArray& header = m_lines.last();
            const qsizetype room = MailHeaderReader::MaxLineBytes - header.size();
            if (line.size() > room) {
                header += dropUnfinishedItem(line.left(room));
                m_cut = true;
            } else {
                header += line;
            }
            return;
        }
        if (line.size() > MailHeaderReader::MaxLineBytes) {
            m_lines.append(dropUnfinishedItem(line.left(MailHeaderReader::MaxLineBytes)));
            m_cut = true;
            return;
        }
        m_lines.append(line);
    }

    void markCut() { m_cut = true; }
    bool isCut() const { return m_cut; }

    QStringList decoded() const
    {
        QStringList lines;
        lines.reserve(m_lines.size());
        for (const QByteArray& line : m_lines)
            lines.append(MailHeaderReader::decodeHeaderText(line));
        return lines;
    }

private:
    QList<QByteArray> m_lines;
    bool m_cut = false;
};

} // namespace

QString MailHeaderReader::decodeHeaderText(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1252("windows-1252", QStringDecoder::Flag::Stateless);
    if (windows1252.isValid())
        return windows1252.decode(bytes);
    return QString::fromLatin1(bytes);
}

MailHeaderReader::Result MailHeaderReader::read(QIODevice& device)
{
    Result result;
    HeaderLines lines;
    QByteArray buffer;
    qsizetype lineStart = 0;
    qsizetype scanned = 0; // no line end in [lineStart, scanned)
    bool atEnd = false;

    while (true) {
        qsizetype lineEnd = -1;
        for (qsizetype i = scanned; i < buffer.size(); ++i) {
            if (buffer[i] == '\n' || buffer[i] == '\r') {
                lineEnd = i;
                break;
            }
        }
        // A CR at the end of what was read may be the first half of a CRLF.
        const bool needMore
            = lineEnd < 0 || (buffer[lineEnd] == '\r' && lineEnd + 1 == buffer.size() && !atEnd);
        if (needMore) {
            scanned = lineEnd < 0 ? buffer.size() : lineEnd;
            if (atEnd) {
                if (lineStart < buffer.size())
                    lines.addPhysicalLine(buffer.mid(lineStart));
                break;
            }
            if (buffer.size() >= MaxHeaderBytes) {
                lines.addPhysicalLine(dropUnfinishedItem(buffer.mid(lineStart)));
                lines.markCut();
                break;
            }
            const qsizetype filled = buffer.size();
            buffer.resize(filled + qMin(ChunkBytes, MaxHeaderBytes - filled));
            const qint64 got = device.read(buffer.data() + filled, buffer.size() - filled);
            if (got < 0) {
                result.errorString = device.errorString();
                return result;
            }
            buffer.resize(filled + got);
            atEnd = got == 0;
            continue;
        }

        const QByteArray line = buffer.mid(lineStart, lineEnd - lineStart);
        const bool crlf
            = buffer[lineEnd] == '\r' && lineEnd + 1 < buffer.size() && buffer[lineEnd + 1] == '\n';
        lineStart = scanned = lineEnd + (crlf ? 2 : 1);
        if (line.isEmpty())
            break; // the body starts behind the first empty line
        lines.addPhysicalLine(line);
    }

    result.status = Status::Read;
    result.cut = lines.isCut();
    result.lines = lines.decoded();
    return result;
}

MailHeaderReader::Result MailHeaderReader::read(const QString& filePath)
{
    Result result;
    // Looked at before opening: opening a FIFO would wait for a writer, and opening some
    // devices has effects of its own.
    const QFileInfo info(filePath);
    if (!info.exists()) {
        result.errorString = QStringLiteral("No such file");
        return result;
    }
    if (!info.isFile()) {
        result.status = Status::NotRegularFile;
        result.errorString = QStringLiteral("Not a regular file");
        return result;
    }

    // Checked again on the open descriptor, in case the entry was swapped in between;
    // O_NONBLOCK keeps such a swapped-in FIFO from blocking the open.
    const QByteArray path = QFile::encodeName(filePath);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.errorString = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.status = Status::NotRegularFile;
        result.errorString = QStringLiteral("Not a regular file");
        return result;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.errorString = file.errorString();
        return result;
    }
    return read(file);
}
