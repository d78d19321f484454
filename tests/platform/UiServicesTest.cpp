#include "platform/UiServices.h"
#include "RecordingUiServices.h"

#include <gtest/gtest.h>

TEST(RecordingUiServices, AnswersAtOnceInOrderAndRecordsWhatWasAsked)
{
    RecordingUiServices ui;
    ui.setNextAnswer(QMessageBox::No);
    ui.setNextFileName(QStringLiteral("/tmp/a.txt"));

    UiServices& services = UiServices::instance();
    EXPECT_EQ(
        services.message(nullptr, QMessageBox::Question, "T", "Go?", QMessageBox::Yes | QMessageBox::No),
        QMessageBox::No);
    EXPECT_EQ(services.message(nullptr, QMessageBox::Warning, "T", "Hm", QMessageBox::Ok), QMessageBox::Ok);
    EXPECT_EQ(services.openFile(nullptr, "Open", "/tmp", "Text (*.txt)"), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(services.chooseFolder(nullptr, "Folder", "/tmp"), QString());
    EXPECT_TRUE(services.openUrl(QUrl("https://example.org/")));
    services.beep();

    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Go?"));
    ASSERT_EQ(ui.dialogs.size(), 2);
    EXPECT_EQ(ui.dialogs[1].kind, QStringLiteral("folder"));
    EXPECT_EQ(ui.openedUrls, QList<QUrl> { QUrl("https://example.org/") });
    EXPECT_EQ(ui.beeps, 1);
}

TEST(RecordingUiServices, RestoresThePreviousServicesWhenDestroyed)
{
    UiServices* before = &UiServices::instance();
    {
        RecordingUiServices ui;
        EXPECT_EQ(&UiServices::instance(), &ui);
    }
    EXPECT_EQ(&UiServices::instance(), before);
}
