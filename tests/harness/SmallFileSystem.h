#pragma once

#include <QString>
#include <QTemporaryDir>

/// A file system of a few kilobytes of its own (a tmpfs), mounted for the life of the object,
/// so that a test can fill it and see writes fail as on a full disk. Mounting takes root and
/// a system that lets it: tests skip when isMounted() is false.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    /// Why it could not be mounted.
    QString whyNotMounted() const { return m_reason; }
    /// Takes up every byte that is left.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
