#pragma once

#include <QWidget>

class QLabel;
class QPixmap;

/// The about box: the product name, the installed version with its build number, the logo,
/// the maker's notice and the credits. One shared instance; closing it discards it.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    /// The shared instance, created when there is none, with the application's logo (none: the
    /// canvas stays empty).
    static AboutWindow* instance(const QPixmap* logo);

    /// "v 1.1 [build 3]" for major 1, minor 1 and build 3; the bug-fix number is not shown.
    static QString versionLine(int major, int minor, int build);

    /// The controls the window's code touches, bound from its layout table.
    struct Controls
    {
        QLabel* Canvas1 = nullptr;
        QLabel* StaticText2 = nullptr;
    };

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit AboutWindow(const QPixmap* logo);
    void StaticText2_Open();
    void Canvas1_Open(const QPixmap* logo);

    Controls myUi;
};
