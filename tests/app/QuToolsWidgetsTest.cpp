/*
 * Death-tests that, once the fatal message box is installed, a failed two-message assertion shows
 * a critical box through the UI services. Also checks that the system profile reports a menu bar
 * only while a main window with one exists.
 */
#include "app/QuToolsWidgets.h"
#include "app/QuTools.h"

#include "RecordingUiServices.h"

#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Shows each box on stderr, so a death test can see it.
class StderrUiServices : public RecordingUiServices
{
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override
    {
        std::fprintf(stderr, "BOX %d [%s]", int(icon), text.toUtf8().constData());
        return RecordingUiServices::message(parent, icon, title, text, buttons, defaultButton);
    }
};

// The services object must exist before the assertion fails, because the death test expects the
// box text, the two messages with a blank line between, to arrive at its message().
void failWithInstalledBox()
{
    StderrUiServices services;
    QuTools::installFatalMessageBox();
    QuTools::Assert(false, QStringLiteral("broken"), QStringLiteral("second"));
}

} // namespace

TEST(QuToolsWidgetsDeathTest, FailedAssertionShowsACriticalBoxThroughUiServices)
{
    EXPECT_EXIT(failWithInstalledBox(), ::testing::ExitedWithCode(134),
        QStringLiteral("BOX %1 \\[broken\n\nsecond\\]$").arg(int(QMessageBox::Critical)).toStdString());
}

TEST(QuToolsWidgets, SystemProfileTellsWhetherAMenuBarExists)
{
    EXPECT_TRUE(QuTools::FillSystemData().contains(QStringLiteral("\nMenu Bar : Undefined\n")));
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        const QString text = QuTools::FillSystemData();
        EXPECT_TRUE(text.contains(QStringLiteral("\nMenu Bar : Defined\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nHas GUI : Yes\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nRuntime Mode : Qt ")));
    }
    // Once the window is destroyed the text says Undefined again, so each call looks afresh rather
    // than reusing an earlier answer.
    EXPECT_TRUE(QuTools::FillSystemData().contains(QStringLiteral("\nMenu Bar : Undefined\n")));
}
