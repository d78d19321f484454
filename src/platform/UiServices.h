#pragma once

#include <QMessageBox>
#include <QString>

class QUrl;
class QWidget;

/// Everything that waits on the user or reaches outside the program: message boxes,
/// file and folder dialogs, opening URLs and the beep. Windows call these instead of
/// Qt's static dialogs so that tests can answer at once (see RecordingUiServices).
/// Call only on the GUI thread.
class UiServices
{
public:
    virtual ~UiServices() = default;

    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
        = 0;

    /// A message with a text beside it to copy (an address, a mail that could not be handed on),
    /// shown selectable and with a button that copies it whole. By default, a message that
    /// holds both texts.
    virtual void messageWithCopyableText(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, const QString& copyable)
    {
        message(parent, icon, title, text + QStringLiteral("\n\n") + copyable);
    }

    /// Returns the chosen file, or an empty string when the user cancelled.
    virtual QString openFile(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
        = 0;
    /// Returns the chosen file, or an empty string when the user cancelled.
    virtual QString saveFile(
        QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter)
        = 0;
    /// Returns the chosen folder, or an empty string when the user cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) = 0;

    /// Opens the URL with the user's default application; false when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;

    virtual void beep() = 0;

    /// The services in use; the Qt implementation unless a test installed another.
    static UiServices& instance();
    /// Installs services (tests); nullptr restores the Qt implementation. Returns the previous ones.
    static UiServices* setInstance(UiServices* services);
};
