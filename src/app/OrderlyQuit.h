#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class ImportWindow;
class QWidget;

/// The program's way to quit (the Quit command, the problem report's Quit, an escaped error):
/// every window closes, and the event loop ends with the exit code once the import windows
/// closed during a job have ended it and gone. The loop runs meanwhile, so their progress
/// windows stay and go on showing how the jobs end; nothing the jobs made is lost.
class OrderlyQuit : public QObject
{
    Q_OBJECT

public:
    /// Starts the quit, or joins the one under way: the windows opened since are closed too,
    /// and a failure code replaces 0.
    static void request(int exitCode);

private:
    explicit OrderlyQuit(QObject* parent);
    void closeWindows();
    void closeEach(const std::function<bool(const QWidget*)>& wanted);
    void waitForEndingJobs();
    void exitWhenDone();
    static bool staysUntilItsJobEnds(const QWidget* window);

    int m_exitCode = 0;
    QList<QPointer<ImportWindow>> m_endingJobs;
};
