/*
 * Stands in for the program's user-interface services in tests: it installs itself as the
 * UiServices instance while it lives and records every message box, dialog, opened URL and beep in
 * public members. It answers from queues that the test fills beforehand.
 */
#include "RecordingUiServices.h"

RecordingUiServices::RecordingUiServices()
    : m_previous(UiServices::setInstance(this))
{ }

RecordingUiServices::~RecordingUiServices()
{
    UiServices::setInstance(m_previous);
}

// Queued answers come first, in the order they were set. Without one, the default button is
// returned, then Ok if the box offers it, then NoButton; a Yes|No box with no default and nothing
// queued gets NoButton.
QMessageBox::StandardButton RecordingUiServices::message(QWidget*, QMessageBox::Icon icon,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    messages.append({ icon, title, text, QString() });
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
}

void RecordingUiServices::messageWithCopyableText(
    QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text, const QString& copyable)
{
    messages.append({ icon, title, text, copyable });
}

// Open, save and folder dialogs share one queue of names. An empty string, meaning the user
// cancelled, is returned once the queue is empty.
QString RecordingUiServices::nextFile()
{
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString RecordingUiServices::openFile(
    QWidget*, const QString& caption, const QString& dir, const QString& filter)
{
    dialogs.append({ QStringLiteral("open"), caption, dir, filter });
    return nextFile();
}

QString RecordingUiServices::saveFile(
    QWidget*, const QString& caption, const QString& suggestedPath, const QString& filter)
{
    dialogs.append({ QStringLiteral("save"), caption, suggestedPath, filter });
    return nextFile();
}

QString RecordingUiServices::chooseFolder(QWidget*, const QString& caption, const QString& dir)
{
    dialogs.append({ QStringLiteral("folder"), caption, dir, QString() });
    return nextFile();
}

bool RecordingUiServices::openUrl(const QUrl& url)
{
    openedUrls.append(url);
    return openUrlResult;
}

void RecordingUiServices::beep()
{
    ++beeps;
}
