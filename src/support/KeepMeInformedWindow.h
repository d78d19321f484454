#pragma once

#include "SupportMail.h"

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QuPreferences;

/// The keep-me-informed form: a name, a company, an address, three ratings and the intended
/// use, prepared as a mail to the maker in the user's mail program. It keeps only its own
/// position, in the preferences. One shared instance; closing it discards it.
class KeepMeInformedWindow : public QWidget
{
    Q_OBJECT

public:
    /// How long the window must stay put before a new position is written.
    static constexpr int SaveDelayMs = 400;

    /// The shared instance, created at the position saved in `preferences` when there is none.
    static KeepMeInformedWindow* instance(QuPreferences* preferences);

    /// A form that restores and saves its position in `store` (none: it keeps nothing).
    /// The shared instance is made by instance(); tests make their own.
    explicit KeepMeInformedWindow(QuPreferences* store);

    /// The form's values as they now read.
    SupportMail::KeepMeInformedForm form() const;

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QLineEdit* NameField = nullptr;
        QLineEdit* CompanyField = nullptr;
        QLineEdit* EmailField = nullptr;
        QComboBox* EOUField = nullptr;
        QComboBox* GUIPopup = nullptr;
        QComboBox* FunctionalityIPopup = nullptr;
        QComboBox* UsecasePopup = nullptr;
        QPushButton* PushButton2 = nullptr;
        QPushButton* PushButton1 = nullptr;
    };

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PushButton1_Action();
    void PushButton2_Action();
    void Event_Moved();
    void Event_Resized();
    void Event_Open();
    void savePosition();

    Controls m_ui;

    QuPreferences* m_store;
    // Moves before the saved position is restored would overwrite it with the default one.
    bool m_restored = false;
    // Where the window was restored to or last saved at.
    QPoint m_savedPosition;
    // Dragging the window sends a move for every step; only where it stops is written.
    QTimer m_saveTimer;
};
