#pragma once

#include <QString>
#include <QTemporaryDir>

/// A file system of a few kilobytes (tmpfs) mounted on a temporary folder for the life of the
/// object, so a write fails as on a full disk: with "No space left on device". Mounting needs
/// root; elsewhere isMounted() is false and the test skips.
class TinyFileSystem
{
public:
    explicit TinyFileSystem(int kilobytes = 64);
    ~TinyFileSystem();
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
