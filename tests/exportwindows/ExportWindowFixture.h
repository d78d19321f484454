#pragma once

#include "RecordingUiServices.h"
#include "TempXdgDirs.h"
#include "addressbook/AddressBook.h"
#include "export/ExportResult.h"
#include "exportwindows/ExportWindow.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

/// An export window test on a temporary address book, with the dialogs and boxes answered by
/// RecordingUiServices.
class ExportWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString addContact(const QString& first, const QString& last, const QString& email = QString());
    /// Adds \a count contacts "First<i> Last<i>".
    void addNumberedContacts(int count);
    QString addGroup(const QString& name, const QStringList& memberUids);

    /// Opens the window of the target (deleted at the end of the test if still open).
    ExportWindow* open(ExportTarget::Id target);
    /// Presses Export with \a fileName as the save dialog's answer and waits until the export
    /// has ended; nothing when no export started.
    std::optional<ExportResult> exportTo(ExportWindow* window, const QString& fileName);
    /// Presses Export and returns at once; the export's result arrives in `result`.
    void startExport(ExportWindow* window, const QString& fileName);
    bool waitForResult();

    QString path(const QString& name) const { return files.filePath(name); }

    TempXdgDirs xdg;
    RecordingUiServices ui;
    QTemporaryDir files;
    std::unique_ptr<AddressBook> book;
    QList<QPointer<ExportWindow>> windows;
    std::optional<ExportResult> result;
};

/// The file as Python's csv module reads it in the given codec; an error text as the only
/// row's only field when it cannot.
QList<QStringList> readCsvWithPython(const QString& path, const QString& codec);
