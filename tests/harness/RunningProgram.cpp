/*
 * Starts the application for each test on an address book in the temporary data folder, shared
 * before App is made; tear-down runs closed windows' deletions and destroys App before unsharing
 * the book.
 */
#include "RunningProgram.h"

#include "SettleEvents.h"
#include "addressbook/AddressBook.h"
#include "shell/App.h"

#include <QApplication>

RunningProgram::RunningProgram() = default;

RunningProgram::~RunningProgram() = default;

void RunningProgram::SetUp()
{
    book = std::make_unique<AddressBook>(xdg.dataHome() + "/contaflux/addressbook");
    AddressBook::setShared(book.get());
    app = std::make_unique<App>();
    app->startUp();
    settleEvents(); // the open event
}

void RunningProgram::TearDown()
{
    QApplication::closeAllWindows();
    settleEvents();
    app.reset();
    AddressBook::setShared(nullptr);
}
