#pragma once

#include <QApplication>

/// The program's QApplication. An exception must never unwind through Qt's event
/// delivery (that is undefined behaviour); one that escapes an event handler ends the
/// program with a message instead.
class ContafluxApplication : public QApplication
{
public:
    ContafluxApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
