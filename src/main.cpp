/*
 * Names the application, starts the App, runs the event loop, then calls Event_Close before
 * returning the loop's exit code.
 */
#include "shell/App.h"
#include "shell/ContafluxApplication.h"

int main(int argc, char* argv[])
{
    ContafluxApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Contaflux"));
    QApplication::setDesktopFileName(QStringLiteral("contaflux"));
    App app;
    app.startUp();
    const int code = QApplication::exec();
    app.Event_Close();
    return code;
}
