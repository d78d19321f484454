#pragma once

#include "RecordingUiServices.h"
#include "TempXdgDirs.h"
#include "addressbook/AddressBook.h"
#include "importwindow/ImportWindow.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

/// A shown import window on a temporary address book, with UI services that answer at once.
class ImportWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs the event loop until the condition holds or the time is up.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
    /// Waits until the engine has no job running or queued.
    bool waitForEngine();

    /// Hands the engine rows as the database browser would; the window refills its pop-ups.
    void handOverRows(const QList<QStringList>& rows, const QStringList& header = {});

    /// Writes a file (or a folder when the name ends in "/") under the temporary folder.
    QString makeFile(const QString& name, const QByteArray& content = {});

    QVariant setting(const char* key) { return window->engine().GetProperty(QString::fromLatin1(key)); }

    TempXdgDirs xdg;
    RecordingUiServices ui;
    std::unique_ptr<AddressBook> book;
    QPointer<ImportWindow> window;
};
