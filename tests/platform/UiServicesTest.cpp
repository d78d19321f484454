/*
 * Checks the indirection that windows use for message boxes, file dialogs, links and beeps. While
 * a RecordingUiServices is alive it is what UiServices::instance() returns, answers each call at
 * once from queued answers or defaults, and records what was asked. Its destructor puts back the
 * instance that was current before it. QtUiServices is driven with real Qt message boxes to see
 * where a box appears relative to its parent window.
 */
#include "platform/UiServices.h"
#include "RecordingUiServices.h"
#include "platform/QtUiServices.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

TEST(RecordingUiServices, AnswersAtOnceInOrderAndRecordsWhatWasAsked)
{
    RecordingUiServices ui;
    // Each queued answer serves the next call of its kind. The second message, with no answer
    // left, gets Ok, and chooseFolder, with no name queued, gets an empty string.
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

    // openFile is recorded as dialogs[0] and chooseFolder as dialogs[1], of kind folder.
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

// A window closed while its job ends still owns the message about that end. Its place is gone
// from view and may be the screen's corner: the message shows centred on the screen, never at
// an edge. A visible window's message stays centred over it.
TEST(QtUiServices, AMessageOfAHiddenWindowShowsCentredOnTheScreen)
{
    QtUiServices qtServices;
    UiServices& services = qtServices;
    const struct
    {
        const char* name;
        std::function<void(QWidget*)> show;
    } messages[] = {
        { "message",
            [&services](QWidget* parent) {
                services.message(parent, QMessageBox::Information, "Export", "The export was canceled.");
            } },
        { "message with a text to copy",
            [&services](QWidget* parent) {
                services.messageWithCopyableText(parent, QMessageBox::Warning, "Export", "Text", "to copy");
            } },
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& m : messages) {
        for (const bool parentShown : { false, true }) {
            SCOPED_TRACE(std::string(m.name) + (parentShown ? ", window shown" : ", window closed"));
            QWidget window;
            // The closed window sits at the screen's origin. A box centred on its old geometry
            // would touch the top-left edge and fail the two EXPECT_GT checks below.
            window.setGeometry(parentShown ? QRect(150, 120, 441, 160) : QRect(0, 0, 441, 160));
            window.show();
            if (!parentShown)
                window.hide();
            QRect shownAt;
            // The zero-delay timer fires inside the modal box's own event loop, after the box is
            // shown. It notes the frame and closes the box, so that message() returns. If no box
            // is modal, shownAt stays invalid and the assert fails.
            QTimer::singleShot(0, [&shownAt] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    shownAt = box->frameGeometry();
                    box->close();
                }
            });
            m.show(&window);
            ASSERT_TRUE(shownAt.isValid());
            const QPoint centre = parentShown ? window.frameGeometry().center() : screen.center();
            // The four pixels of slack allow for integer centring. The shown window's centre is x
            // (150+590)/2 = 370.
            EXPECT_LE((shownAt.center() - centre).manhattanLength(), 4)
                << shownAt.x() << "," << shownAt.y() << " " << shownAt.width() << "x" << shownAt.height();
            EXPECT_GT(shownAt.left(), screen.left());
            EXPECT_GT(shownAt.top(), screen.top());
        }
    }
}
