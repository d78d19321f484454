#include "TinyFileSystem.h"

#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

TinyFileSystem::TinyFileSystem(int kilobytes)
{
    if (!m_dir.isValid() || geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    m_mounted = mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
        == 0;
}

TinyFileSystem::~TinyFileSystem()
{
    // Lazily, should a test still hold a file open there; the folder is removed after.
    if (m_mounted)
        umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}
