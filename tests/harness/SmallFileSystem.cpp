/*
 * Mounts a tmpfs of the given size on a fresh temporary folder and detaches it on destruction;
 * fill() writes a file until the file system refuses more bytes.
 */
#include "SmallFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallFileSystem::SmallFileSystem(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder to mount it on");
        return;
    }
    // mode=0700 limits the mount's root folder to its owner, as the temporary folder it covers
    // was.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
            options.constData())
        == 0)
        m_mounted = true;
    else
        m_reason = QStringLiteral("no tmpfs could be mounted: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH unmounts even while a file is still open, so the folder underneath can be removed
    // afterwards.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallFileSystem::fill()
{
    const QByteArray filler = QFile::encodeName(m_dir.path() + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // Whole blocks are written until one fails or writes nothing; then single bytes use up the
    // rest.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) { }
    // Whatever is left is less than a block.
    while (::write(fd, block.constData(), 1) > 0) { }
    ::close(fd);
}
