/*
 * Tests the form window that builds a mail from typed fields and chosen rows, and that remembers
 * where it was moved. open() gives each window the fixture's store, while savedPosition reads the
 * preferences through a separate QuPreferences to see what has been written. window is a QPointer,
 * so it becomes null once a closed window has been deleted; the tests use that to detect closing.
 * ui collects the opened mail addresses and shown messages, and its openUrlResult decides whether
 * opening succeeds.
 */
#include "support/KeepMeInformedWindow.h"
#include "RecordingUiServices.h"
#include "SettleEvents.h"
#include "TempXdgDirs.h"
#include "base/QuPreferences.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The key under which the window position is stored as "x,y" text.
const QString PositionKey = QStringLiteral("Pinmark_WindowPositionPrefix_KeepMeInformed");

class KeepMeInformedTest : public ::testing::Test
{
protected:
    void SetUp() override { store = std::make_unique<QuPreferences>(); }
    void TearDown() override
    {
        // A window that already closed and was deleted is null here and is skipped.
        if (window)
            window->close();
        settleEvents();
    }

    KeepMeInformedWindow* open()
    {
        window = new KeepMeInformedWindow(store.get());
        window->show();
        settleEvents();
        return window;
    }
    // What the preferences file holds now, read by a store of its own.
    static QString savedPosition() { return QuPreferences().GetProperty(PositionKey).toText(); }
    static bool waitForSaved(const QString& position)
    {
        // Polls for up to 5000 ms, because a save happens only some time after a move.
        return QTest::qWaitFor([&position] { return savedPosition() == position; }, 5000);
    }
    // Long enough for a pending save to have happened.
    static void waitOutTheSaveDelay() { QTest::qWait(KeepMeInformedWindow::SaveDelayMs + 200); }

    template <class T> T* control(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    QString mailBody() const
    {
        // Decodes the body parameter of the first opened address; value(0) yields an empty QUrl
        // when nothing was opened, so the body is then empty.
        return QUrlQuery(ui.openedUrls.value(0)).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    }

    TempXdgDirs xdg;
    RecordingUiServices ui;
    std::unique_ptr<QuPreferences> store;
    QPointer<KeepMeInformedWindow> window;
};

} // namespace

TEST_F(KeepMeInformedTest, AnUntouchedFormPreparesTheDefaultMailAndCloses)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Keep me informed"));
    EXPECT_EQ(window->size(), QSize(648, 320));
    control<QPushButton>("PushButton1")->click();
    settleEvents();
    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(ui.openedUrls.size(), 1);
    // For a mailto address, path() is the recipient.
    EXPECT_EQ(ui.openedUrls[0].path(), QStringLiteral("info@quintara.example.org"));
    EXPECT_EQ(QUrlQuery(ui.openedUrls[0]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Keep me informed: Contaflux"));
    // Untouched popups give their first row, Choose!, and the empty text fields leave U=, C= and
    // E= blank.
    EXPECT_EQ(mailBody(),
        QStringLiteral("KME/Contaflux: U=, C=, E=, EOU=Choose!, GUI=Choose!, F=Choose!, IU=Choose!"));
}

TEST_F(KeepMeInformedTest, WithoutAMailProgramTheFormStaysAndOffersItsMail)
{
    ui.openUrlResult = false;
    open();
    QTest::keyClicks(control<QLineEdit>("NameField"), QStringLiteral("Tom"));
    control<QPushButton>("PushButton1")->click();
    settleEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(control<QLineEdit>("NameField")->text(), QStringLiteral("Tom"));
    ASSERT_EQ(ui.messages.size(), 1);
    // The offered message carries the body text, including the typed name.
    EXPECT_TRUE(ui.messages[0].copyable.contains(QStringLiteral("KME/Contaflux: U=Tom, C=")))
        << ui.messages[0].copyable.toStdString();
}

TEST_F(KeepMeInformedTest, TypedTextsAndChosenRowsReachTheMailUnchanged)
{
    open();
    // &, #, ?, = and a tab are special in addresses, yet must reach the decoded body unchanged.
    QTest::keyClicks(control<QLineEdit>("NameField"), QStringLiteral("Tom & Jerry"));
    QTest::keyClicks(control<QLineEdit>("CompanyField"), QStringLiteral("A#B?, x=y"));
    control<QLineEdit>("EmailField")->setText(QStringLiteral("tab\there"));
    // Row indices pick the texts seen in the expected body; row 2 of EOUField is Moderate followed
    // by a tab.
    control<QComboBox>("EOUField")->setCurrentIndex(2);
    control<QComboBox>("GUIPopup")->setCurrentIndex(1);
    control<QComboBox>("FunctionalityIPopup")->setCurrentIndex(3);
    control<QComboBox>("UsecasePopup")->setCurrentIndex(2);
    // Return presses the default button.
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_Return);
    settleEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(mailBody(),
        QStringLiteral(
            "KME/Contaflux: U=Tom & Jerry, C=A#B?, x=y, E=tab\there, EOU=Moderate\t, GUI=Good, F=Bad, "
            "IU=Personal"));
}

TEST_F(KeepMeInformedTest, CancelEscapeAndCtrlWCloseWithoutAMail)
{
    const struct
    {
        const char* name;
        std::function<void(KeepMeInformedWindow*)> act;
    } cases[] = {
        { "Cancel", [](KeepMeInformedWindow* w) { w->findChild<QPushButton*>("PushButton2")->click(); } },
        { "Escape", [](KeepMeInformedWindow* w) { QTest::keyClick(w, Qt::Key_Escape); } },
        { "Ctrl+W", [](KeepMeInformedWindow* w) { QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh window, because the previous one closed and was deleted.
        open();
        QApplication::setActiveWindow(window);
        settleEvents();
        c.act(window);
        settleEvents();
        EXPECT_TRUE(window.isNull());
    }
    EXPECT_TRUE(ui.openedUrls.isEmpty());
}

TEST_F(KeepMeInformedTest, SavesWhereAMoveEndsAndReopensThere)
{
    open();
    // Before any move no real position is stored: the value is either empty or the store's
    // not-found text.
    EXPECT_TRUE(savedPosition().isEmpty() || savedPosition() == QStringLiteral("- not found - "));
    window->move(120, 85);
    window->move(130, 95);
    // Nothing is written while the window is still moving.
    EXPECT_NE(savedPosition(), QStringLiteral("130,95"));
    EXPECT_TRUE(waitForSaved(QStringLiteral("130,95"))) << savedPosition().toStdString();

    // An outside property-list reader finds it under its key.
    QProcess python;
    // An outside reader parses the file as a property list and must find the plain "x,y" text
    // directly under the key.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "import plistlib, sys; print(plistlib.load(open(sys.argv[1], 'rb'))[sys.argv[2]])"),
            QuPreferences::filePath(), PositionKey });
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput(), QByteArray("130,95\n"))
        << python.readAllStandardError().toStdString();

    window->close();
    settleEvents();
    open();
    EXPECT_EQ(window->pos(), QPoint(130, 95));
    // Restoring is not a move of the user's: the saved value stays as it was.
    waitOutTheSaveDelay();
    EXPECT_EQ(savedPosition(), QStringLiteral("130,95"));
}

TEST_F(KeepMeInformedTest, AMoveJustBeforeClosingIsStillSaved)
{
    open();
    window->move(140, 90);
    // Closing comes before the save delay has passed, yet the position must still be written, so
    // closing flushes a pending save.
    window->close();
    settleEvents();
    EXPECT_EQ(savedPosition(), QStringLiteral("140,90"));
}

TEST_F(KeepMeInformedTest, RestoresOnlyAUsablePositionThatAScreenShows)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A position 500 pixels past the bottom-right corner of the available screen area.
    const QString offScreen = QStringLiteral("%1,%2").arg(screen.right() + 500).arg(screen.bottom() + 500);
    // The zero coordinates, the text that is not a pair and the two far-off points must all be
    // ignored when the window opens.
    const QStringList unusable { QStringLiteral("0,85"), QStringLiteral("120,0"), QStringLiteral("abc"),
        QStringLiteral("-5000,-5000"), offScreen };
    for (const QString& saved : unusable) {
        SCOPED_TRACE(saved.toStdString());
        store->SetProperty(PositionKey, saved);
        open();
        EXPECT_NE(window->pos(), QPoint(120, 85));
        const QRect frame = window->frameGeometry();
        // Whatever position the window takes instead, its frame must overlap the available screen
        // area.
        EXPECT_TRUE(screen.intersects(frame)) << frame.x() << "," << frame.y();
        // An unusable value is left alone until the user moves the window.
        EXPECT_EQ(savedPosition(), saved);
        window->close();
        settleEvents();
    }
    // A usable value, by contrast, is restored exactly.
    store->SetProperty(PositionKey, QStringLiteral("120,85"));
    open();
    EXPECT_EQ(window->pos(), QPoint(120, 85));
}

TEST_F(KeepMeInformedTest, WithoutAStoreItKeepsNothing)
{
    // A null store is allowed; moving and closing must then leave the preferences file without the
    // key.
    window = new KeepMeInformedWindow(nullptr);
    window->show();
    window->move(150, 100);
    window->close();
    settleEvents();
    EXPECT_FALSE(QuPreferences().HasProperty(PositionKey));
}
