#pragma once

#include "RecordingUiServices.h"
#include "TempXdgDirs.h"

#include <gtest/gtest.h>

#include <memory>

class AddressBook;
class App;

/// The running program: the application started on an address book and preferences of its
/// own temporary folders, with its first import window open, its message boxes and dialogs
/// answered by `ui`. Tear-down closes every window and lets their deletions run.
class RunningProgram : public ::testing::Test
{
protected:
    RunningProgram();
    ~RunningProgram() override;

    void SetUp() override;
    void TearDown() override;

    TempXdgDirs xdg;
    RecordingUiServices ui;
    std::unique_ptr<AddressBook> book;
    std::unique_ptr<App> app;
};
