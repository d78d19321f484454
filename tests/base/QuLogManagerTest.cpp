/*
 * Tests the log manager: a new manager is empty and disabled, adds are ignored while it is
 * disabled, and once enabled it stores messages in order and counts them. Deletion goes by object
 * identity, and failed checks end the process. A recording sink catches the lines that the
 * manager's internal checks write, so a test can count them. The default and full constructors of
 * a log message are checked as well.
 */
#include "base/QuLogManager.h"
#include "StderrLogSink.h"
#include "base/QuTools.h"

#include "RecordingLogSink.h"

#include <gtest/gtest.h>

namespace {

QString logged(const QString& check)
{
    // Each check's log line carries this prefix before the check's text.
    return QStringLiteral("Linkwell - ") + check;
}

QStringList texts(const RecordingLogSink& log)
{
    QStringList result;
    for (const RecordingLogSink::Line& line : log.lines())
        result.append(line.text);
    return result;
}

// Runs the statement with the assertion's box and log going to stderr.
template <typename F> void withFatalOnStderr(F statement)
{
    StderrLogSink sink;
    QuTools::setFatalMessageHook(
        [](const QString& text) { std::fprintf(stderr, "BOX[%s]", text.toUtf8().constData()); });
    statement();
}

} // namespace

TEST(QuLogManager, StartsEmptyAndDisabled)
{
    RecordingLogSink log;
    QuLogManager manager;
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_EQ(manager.GetLastLogMessageIndex(), -1);
    EXPECT_EQ(manager.GetLogMessageCount(), 0);
    // Index 0 passes the index check, which still logs its text. That line is the only one the log
    // sees here, since the constructor and the other getters log nothing.
    EXPECT_TRUE(manager.GetMessageByIndex(0).isNull());
    EXPECT_EQ(texts(log), QStringList { logged(QStringLiteral("QuLogManager: Index low")) });
}

TEST(QuLogManager, DisabledManagerIgnoresAddsWithoutChecking)
{
    RecordingLogSink log;
    QuLogManager manager;
    manager.AddLogMessage(QStringLiteral("text"));
    // While the manager is disabled even a null message is accepted silently; the same call on an
    // enabled manager is fatal, as the death test below shows.
    manager.AddLogMessage(QuLogMessageRef());
    EXPECT_EQ(manager.GetLogMessageCount(), 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(QuLogManager, EnabledManagerKeepsMessagesInOrderAndCountsThem)
{
    QuLogManager manager;
    manager.SetEnabled(true);
    RecordingLogSink log;
    manager.AddLogMessage(QStringLiteral("first"));
    manager.AddLogMessage(QStringLiteral("second"));
    // The sink is created after SetEnabled, so only the adds' checks are counted.
    EXPECT_EQ(texts(log).size(), 4) << "two checks per add";

    EXPECT_EQ(manager.GetLogMessageCount(), 2);
    EXPECT_EQ(manager.GetLastLogMessageIndex(), 1);
    const QuLogMessageRef second = manager.GetMessageByIndex(1);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second->GetProperty(QuLogMessage::Text).toString(), QStringLiteral("second"));
    EXPECT_EQ(second->GetProperty(QuLogMessage::Level).toInt(), 1);
    EXPECT_EQ(second->GetProperty(QuLogMessage::Source).toString(), QStringLiteral("Local"));
    EXPECT_TRUE(second->HasProperty(QuLogMessage::CreationTime));
    EXPECT_TRUE(manager.GetMessageByIndex(2).isNull());
    EXPECT_EQ(manager.GetMessageUsingSeverityByIndex(0, 7), manager.GetMessageByIndex(0));

    manager.SetEnabled(false);
    EXPECT_EQ(manager.GetLogMessageCount(), 2) << "disabling keeps the list";
    manager.ReInit();
    EXPECT_EQ(manager.GetLogMessageCount(), 0);
}

TEST(QuLogManager, DeleteRemovesOnlyTheFirstEntryOfThatVeryMessage)
{
    QuLogManager manager;
    manager.SetEnabled(true);
    auto twice = QuLogMessageRef::create(QStringLiteral("twice"));
    auto other = QuLogMessageRef::create(QStringLiteral("twice")); // equal text, other object
    manager.AddLogMessage(twice);
    manager.AddLogMessage(other);
    // The list holds twice, other, twice; other has the same text, so only identity tells them
    // apart.
    manager.AddLogMessage(twice);

    RecordingLogSink log;
    manager.DeleteLogMessage(twice);
    EXPECT_EQ(texts(log).size(), 3);
    ASSERT_EQ(manager.GetLogMessageCount(), 2);
    // The first entry of twice is gone and the later one stays, which leaves other first.
    EXPECT_EQ(manager.GetMessageByIndex(0), other);
    EXPECT_EQ(manager.GetMessageByIndex(1), twice);
}

TEST(QuLogManagerDeathTest, FailedChecksEndTheProcessWithTheirText)
{
    // A failing one-message check adds the report request after a blank line.
    EXPECT_EXIT(withFatalOnStderr([] { QuLogManager().GetMessageByIndex(-1); }),
        ::testing::ExitedWithCode(134), "BOX\\[QuLogManager: Index low\n\nPlease report");
    EXPECT_EXIT(withFatalOnStderr([] {
        QuLogManager manager;
        manager.SetEnabled(true);
        manager.AddLogMessage(QuLogMessageRef());
    }),
        ::testing::ExitedWithCode(134), "BOX\\[QuLogManager: NIL log message\n\n");
    // The null check on delete applies even to a disabled manager.
    EXPECT_EXIT(withFatalOnStderr([] { QuLogManager().DeleteLogMessage(QuLogMessageRef()); }),
        ::testing::ExitedWithCode(134), "BOX\\[QuLogManager: nil to delete\n\n");
    EXPECT_EXIT(withFatalOnStderr(
                    [] { QuLogManager().DeleteLogMessage(QuLogMessageRef::create(QStringLiteral("x"))); }),
        ::testing::ExitedWithCode(134), "BOX\\[QuLogManager: Can't remove non-existent LM\n\n");
}

TEST(QuLogMessage, ConstructorsSetTextLevelAndSource)
{
    const QuLogMessage plain;
    EXPECT_EQ(plain.GetProperty(QuLogMessage::Text).toString(), QString());
    EXPECT_EQ(plain.GetProperty(QuLogMessage::Level).toInt(), 1);
    EXPECT_EQ(plain.GetProperty(QuLogMessage::Source).toString(), QStringLiteral("Local"));

    const QuLogMessage full(4, QStringLiteral("disk full"), QStringLiteral("Importer"));
    EXPECT_EQ(full.GetProperty(QuLogMessage::Level).toInt(), 4);
    EXPECT_EQ(full.GetProperty(QuLogMessage::Text).toString(), QStringLiteral("disk full"));
    EXPECT_EQ(full.GetProperty(QuLogMessage::Source).toString(), QStringLiteral("Importer"));
    bool isNumber = false;
    // The creation time is kept as text that parses as a number.
    full.GetProperty(QuLogMessage::CreationTime).toString().toDouble(&isNumber);
    EXPECT_TRUE(isNumber);

    // A key the message lacks reports false and gives an invalid QVariant.
    EXPECT_FALSE(full.HasProperty(4));
    EXPECT_FALSE(full.GetProperty(4).isValid());
}
