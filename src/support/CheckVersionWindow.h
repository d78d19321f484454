#pragma once

#include <QString>
#include <QWidget>

class BusyIndicator;
class ElidingLabel;
class MacPADVersionCheckSocket;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// The "Find Update" window: shows the installed version, checks for a newer one when the
/// user presses "Check" (never by itself) and shows the outcome, with buttons that open the
/// download address and the product page the version file names.
class CheckVersionWindow : public QWidget
{
    Q_OBJECT

public:
    /// versionFileAddress: where the version-description file is fetched from.
    explicit CheckVersionWindow(const QString& versionFileAddress, QWidget* parent = nullptr);

    /// The "Find Update..." command: shows the single instance, made on first use and again
    /// after it was closed, with the address from the settings.
    static CheckVersionWindow* ShowInstance();

    MacPADVersionCheckSocket& socket() { return *versionSocket; }

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QPlainTextEdit* ReleaseNotesField = nullptr;
        QPushButton* PushButton1 = nullptr;
        BusyIndicator* ProgressIndicator = nullptr;
        QLineEdit* productURLText = nullptr;
        QLineEdit* downloadURLText = nullptr;
        QLineEdit* VersionText = nullptr;
        QLabel* VersionField = nullptr;
        ElidingLabel* MessageField = nullptr;
        QPushButton* OpenDownloadButton = nullptr;
        QPushButton* OpenInfoPageButton = nullptr;
    };

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void versionSocket_Finished(int status);
    void PushButton1_Action();
    void VersionField_Open();
    void OpenDownloadButton_Action();
    void OpenInfoPageButton_Action();
    void fitVersionField();
    /// Return and Enter press the enabled button flagged as default.
    void pressDefaultButton();

    QString m_versionFileAddress;

    MacPADVersionCheckSocket* versionSocket;
    Controls m_ui;
};
