#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

/// Shows how far an export has got and offers Cancel. It only remembers that the user
/// cancelled; ExportProgressRelay drives it on the GUI thread for an exporter that runs on a
/// worker thread. Closing the window counts as Cancel.
class ExportProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(QWidget* parent = nullptr);

    void SetMaximum(int maximum);
    void SetValue(int value);
    /// Goes into a field that is never shown.
    void SetSucessCount(int count);
    void SetText(const QString& text);
    bool IsCanceled() const { return myIsCanceled; }

    /// Closes the window at the export's end; unlike the user's close, this is no Cancel.
    void closeAtEnd();

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QLabel* MessageText = nullptr;
        QProgressBar* MainProgressBar = nullptr;
        QPushButton* PushButton1 = nullptr;
        QLabel* SuccessCountField = nullptr;
    };

signals:
    /// Cancel was pressed or the window was closed by the user; emitted each time.
    void canceled();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PushButton1_Action();

    Controls myUi;

    bool myIsCanceled = false;
    bool myClosingAtEnd = false;
};
