/*
 * Provides the fatal assertion check and string trimming by code point. A failed Assert copies the
 * installed hook under a mutex, shows the text through it only on the GUI thread and logs it
 * otherwise, then ends the process. setFatalMessageHook swaps the hook under the same mutex.
 * LeftBut and RightBut count code points, so a surrogate pair is never split.
 */
#include "QuTools.h"

#include "platform/ProcessExit.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

namespace {

constexpr int assertionLogLevel = SystemLog::Error;

QMutex& hookMutex()
{
    static QMutex mutex;
    return mutex;
}

QuTools::FatalMessageHook& installedHook()
{
    static QuTools::FatalMessageHook hook;
    return hook;
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Index into the UTF-16 text just past its first `count` code points.
qsizetype offsetAfterCodePoints(const QString& text, qsizetype count)
{
    qsizetype offset = 0;
    // A high surrogate with no low surrogate after it counts as one code point by itself.
    for (qsizetype seen = 0; seen < count && offset < text.size(); ++seen) {
        const bool pair = text.at(offset).isHighSurrogate() && offset + 1 < text.size()
            && text.at(offset + 1).isLowSurrogate();
        offset += pair ? 2 : 1;
    }
    return offset;
}

qsizetype codePointCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype offset = 0; offset < text.size(); ++count) {
        const bool pair = text.at(offset).isHighSurrogate() && offset + 1 < text.size()
            && text.at(offset + 1).isLowSurrogate();
        offset += pair ? 2 : 1;
    }
    return count;
}

} // namespace

namespace QuTools {

void Assert(bool condition, const QString& message)
{
    SystemLog::write(assertionLogLevel, QStringLiteral("Linkwell - ") + message);
    Assert(condition, message, QStringLiteral("Please report an error to Quintara!"));
}

void Assert(bool condition, const QString& message, const QString& secondMessage)
{
    if (condition)
        return;

    const QString text = message + QLatin1Char('\n') + QLatin1Char('\n') + secondMessage;
    FatalMessageHook hook;
    {
        QMutexLocker lock(&hookMutex());
        // The hook is copied so that it runs without holding the mutex; a hook that set another
        // hook while the mutex was held would deadlock.
        hook = installedHook();
    }
    // A window may only be opened on the GUI thread; elsewhere the text goes to the log,
    // so the reason for the end is not lost.
    if (hook && onGuiThread())
        hook(text);
    else
        SystemLog::write(assertionLogLevel, text);
    endProcessNow();
}

FatalMessageHook setFatalMessageHook(FatalMessageHook hook)
{
    QMutexLocker lock(&hookMutex());
    return std::exchange(installedHook(), std::move(hook));
}

QString LeftBut(const QString& text, qint32 n)
{
    if (n <= 0)
        return text;
    // For "a😀b" (four UTF-16 units, three code points) and n = 1, keep is 2 and the offset past
    // two code points is 3, which gives "a😀".
    const qsizetype keep = codePointCount(text) - n;
    if (keep <= 0)
        return QString();
    return text.left(offsetAfterCodePoints(text, keep));
}

QString RightBut(const QString& text, qint32 n)
{
    if (n <= 0)
        return text;
    // An n past the end stops at the text's size, so mid gives the empty text.
    const qsizetype drop = offsetAfterCodePoints(text, n);
    return text.mid(drop);
}

} // namespace QuTools
