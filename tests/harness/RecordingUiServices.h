#pragma once

#include "platform/UiServices.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QUrl>

/// UiServices that answers at once and remembers what was asked. Installs itself for
/// the life of the object. Unqueued answers: Ok (or the default button) for boxes,
/// an empty string (cancel) for dialogs.
class RecordingUiServices : public UiServices
{
public:
    struct Message
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString copyable; // the text offered for copying, if any
    };
    struct Dialog
    {
        QString kind; // "open", "save" or "folder"
        QString caption;
        QString path;
        QString filter;
    };

    RecordingUiServices();
    ~RecordingUiServices() override;

    void setNextAnswer(QMessageBox::StandardButton answer) { m_answers.enqueue(answer); }
    void setNextFileName(const QString& path) { m_files.enqueue(path); }

    QList<Message> messages;
    QList<Dialog> dialogs;
    QList<QUrl> openedUrls;
    int beeps = 0;
    bool openUrlResult = true;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override;
    void messageWithCopyableText(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, const QString& copyable) override;
    QString openFile(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggestedPath,
        const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
    bool openUrl(const QUrl& url) override;
    void beep() override;

private:
    QString nextFile();

    QQueue<QMessageBox::StandardButton> m_answers;
    QQueue<QString> m_files;
    UiServices* m_previous;
};
