// Scans a mail folder and prints what it found and how long it took.
// Usage: mail_scan_bench [folder]. Without a folder it writes 10,000 messages with five
// recipients each into a temporary folder and scans that. It also times the address splitter
// on lines full of quotes, to show that its work grows with the line's length only.

#include "import/SourceTestReporter.h"
#include "import/mailfolder/AddressListSplitter.h"
#include "import/mailfolder/MailFolderSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class SilentReporter : public SourceTestReporter
{
public:
    void showProgress() override { }
    void setProgressMaximum(qint64) override { }
    void setProgressValue(qint64) override { }
    void closeProgress() override { }
    void showMessage(const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }
    bool isCanceled() const override { return false; }
};

qint64 writeMessages(const QString& folder, int messages, int recipients)
{
    qint64 bytes = 0;
    for (int m = 0; m < messages; ++m) {
        QByteArray text = QByteArray::number(2000) + "\n";
        text += "From: \"Sender " + QByteArray::number(m) + "\" <sender" + QByteArray::number(m)
            + "@example.org>\n";
        text += "Subject: Message " + QByteArray::number(m) + "\nDate: Thu, 17 Dec 2026 05:00:00 +0000\n";
        text += "To: ";
        for (int r = 0; r < recipients; ++r) {
            const QByteArray id = QByteArray::number((m * recipients + r) % 20000);
            text += (r ? ", " : "") + QByteArray("Person ") + id + " <person" + id + "@example.org>";
        }
        text += "\nCc: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <jm@example.org>\nMessage-Id: <"
            + QByteArray::number(m) + "@example.org>\n\n";
        text += QByteArray(1500, 'b') + "\n";
        QFile file(QDir(folder).filePath(QStringLiteral("%1.emlx").arg(m)));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return -1;
        bytes += text.size();
    }
    return bytes;
}

// Quoted names with no '>' behind them, and items with no at sign behind them: the two
// kinds of line on which a search that runs to the end of the line for every quote or item
// grows with the square of the line's length.
void timeSplitter(const char* kind, const QString& piece, int length)
{
    QString line;
    while (line.size() < length)
        line += piece;
    QElapsedTimer timer;
    timer.start();
    const qsizetype items = AddressListSplitter::split(line).size();
    std::printf("splitter, %s: %lld characters, %lld items, %.4f s\n", kind,
        static_cast<long long>(line.size()), static_cast<long long>(items), timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir generated;
    QString folder;
    if (argc > 1) {
        folder = QString::fromLocal8Bit(argv[1]);
    } else {
        if (!generated.isValid())
            return 1;
        folder = generated.path();
        const qint64 bytes = writeMessages(folder, 10000, 5);
        if (bytes < 0)
            return 1;
        std::printf(
            "generated: 10000 messages, 5 recipients each, %lld bytes\n", static_cast<long long>(bytes));
    }

    const MailScanOptions options { true, true, true, true };
    SilentReporter reporter;
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const SourceTestOutcome outcome = TestInFileUsingTigerMailbox(folder, options, reporter);
        std::printf("run %d: %lld records, %lld fields, %.3f s (%s)\n", run,
            static_cast<long long>(outcome.records.size()),
            static_cast<long long>(outcome.records.size() * 5), timer.nsecsElapsed() / 1e9,
            qPrintable(outcome.summary));
    }

    for (int length : { 250000, 500000, 1000000 }) {
        timeSplitter("quotes", QStringLiteral("\"n\" "), length);
        timeSplitter("commas", QStringLiteral("x,"), length);
    }
    return 0;
}
