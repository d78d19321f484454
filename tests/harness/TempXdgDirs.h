#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// Points XDG_CONFIG_HOME and XDG_DATA_HOME at fresh temporary folders for the life of
/// the object, so preferences and the address book of a test never touch the user's own.
class TempXdgDirs
{
public:
    TempXdgDirs();
    ~TempXdgDirs();

    QString configHome() const { return m_config.path(); }
    QString dataHome() const { return m_data.path(); }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
    bool m_hadConfig;
    bool m_hadData;
};
