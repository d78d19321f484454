#pragma once

#include <QWidget>

class QPlainTextEdit;

/// Shows the system profile text for the user to copy into a support mail. The text is
/// made when the window is created, and again once the address book is open if it was still
/// being opened then; nothing of it leaves the machine unless the
/// user sends it. One shared instance; closing it discards it.
class ProfileWindow : public QWidget
{
    Q_OBJECT

public:
    /// The shared instance, created when there is none.
    static ProfileWindow* instance();

    /// "In case of problems, please copy the below Text in an email and send it to …:".
    static QString hint();

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QPlainTextEdit* SysDataField = nullptr;
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ProfileWindow();
    void Event_Open();

    Controls myUi;
};
