/*
 * The concrete UiServices that UiServices::instance() returns when no test has installed another;
 * each override implements a pure virtual of the base.
 */
#pragma once

#include "UiServices.h"

/// UiServices on Qt's own dialogs, QDesktopServices and QApplication::beep.
class QtUiServices : public UiServices
{
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override;
    // Overrides the base default, which folds the copyable text into one ordinary message after a
    // blank line.
    void messageWithCopyableText(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, const QString& copyable) override;
    QString openFile(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggestedPath,
        const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
    bool openUrl(const QUrl& url) override;
    void beep() override;
};
