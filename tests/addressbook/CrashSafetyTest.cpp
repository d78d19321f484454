#include "addressbook/AddressBook.h"

#include "CrashWriterNote.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Kills a process in the middle of saving, many times over: every card in the folder must
// still read, and nothing that an earlier save finished may be lost.
TEST(AddressBookCrashSafety, AKilledSaveLeavesEveryCardWholeAndKeepsFinishedSaves)
{
    const int contacts = 120;
    const int rounds = 20;
    const quint32 seed = quint32(QDateTime::currentMSecsSinceEpoch());
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/book");

    int finished = 0; // the last generation a writer reported as saved
    int kills = 0;
    QList<int> saved; // every generation a writer reported as saved
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess writer;
        QElapsedTimer clock;
        clock.start();
        writer.start(QStringLiteral(CONTAFLUX_CRASH_WRITER), { folder, QString::number(contacts) });
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Wait for one finished save, then kill the writer at a random point of the next.
        QByteArray output;
        while (
            !output.contains("saved ") && writer.state() == QProcess::Running && clock.elapsed() < 120000) {
            writer.waitForReadyRead(1000);
            output += writer.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("saved ")) << writer.readAllStandardError().toStdString();
        const qint64 oneSave = std::max<qint64>(clock.elapsed(), 10);
        QThread::msleep(random.bounded(quint32(oneSave)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ++kills;
        output += writer.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            if (line.startsWith("saved ")) {
                finished = std::max(finished, line.mid(6).toInt());
                saved.append(line.mid(6).toInt());
            }
        }

        AddressBook book(folder);
        ASSERT_TRUE(book.isAvailable()) << book.errorString().toStdString();
        for (const AddressBook::LoadProblem& problem : book.loadProblems())
            ADD_FAILURE() << problem.fileName.toStdString() << ": " << problem.reason.toStdString();
        for (int i = 0; i < contacts; ++i) {
            const std::optional<Contact> contact = book.contact(crashWriterUid(i));
            ASSERT_TRUE(contact) << "contact " << i << " lost";
            const int generation = crashWriterGeneration(*contact);
            ASSERT_GE(generation, finished) << "contact " << i << " fell back to an older save";
            ASSERT_EQ(contact->note, crashWriterNote(generation, i)) << "contact " << i << " is not whole";
        }
        for (int generation : std::as_const(saved)) {
            const std::optional<Contact> marker = book.contact(QStringLiteral("g%1").arg(generation));
            ASSERT_TRUE(marker) << "the save of generation " << generation << " was lost";
            ASSERT_EQ(marker->note, crashWriterNote(generation, -1));
        }
    }
    EXPECT_EQ(kills, rounds);
}
