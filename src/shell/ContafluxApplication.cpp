/*
 * Every event passes through notify, where an exception escaping its handler is caught and handed
 * to App to end the program.
 */
#include "ContafluxApplication.h"

#include "shell/App.h"

#include <exception>

ContafluxApplication::ContafluxApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool ContafluxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        App::endAfterEscapedError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        App::endAfterEscapedError(QStringLiteral("unknown error"));
    }
    // Reached only after a catch, and the event then counts as not handled.
    return false;
}
