// What every text export layout shares: its column list, the columns it always leaves empty,
// how it looks up headings, and the exact file it writes (golden files in data/, read back
// by Python's csv module).

#include "ExportFixtures.h"
#include "RecordingExportProgress.h"
#include "TestFiles.h"
#include "export/QuABGMXExporter.h"
#include "export/QuABPlaxoExporter.h"
#include "export/QuABWebExporter.h"
#include "export/QuABYahooExporter.h"
#include "export/QuCSVExporter.h"
#include "export/TextExportFormat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One export layout under test: how to build its exporter, the encoding its export window passes,
// and what its column list must look like.
struct LayoutCase
{
    const char* name; // also the golden file's base name
    // A factory, so that each test fixture builds its own fresh exporter.
    std::function<std::unique_ptr<QuABExporter>()> make;
    ExportEncoding encoding; // the one its export window passes
    int columnCount;
    // Positions that stay empty even for fullContact(). Every other position must hold text for
    // it.
    QList<int> alwaysEmpty; // 0-based positions
    // Spot checks of the column list: position and heading.
    QList<std::pair<int, const char16_t*>> headings;
};

// Inclusive at both ends: range(14, 19) gives the six positions 14 to 19.
QList<int> range(int from, int to)
{
    QList<int> positions;
    for (int i = from; i <= to; ++i)
        positions.append(i);
    return positions;
}

// One row per layout. The GMX exporter appears twice, built with DE and EN, and its column counts
// differ (34 and 33).
const LayoutCase Layouts[] = {
    { "plaxo", [] { return std::make_unique<QuABPlaxoExporter>(); }, ExportEncoding::Utf8, 59,
        QList<int> { 4, 7, 9, 10, 16, 17 } + range(22, 28) + QList<int> { 32 } + range(35, 38)
            + QList<int> { 44, 45 } + range(47, 51) + QList<int> { 53, 55, 56, 58 },
        { { 0, u"Title" }, { 32, u"Assistant's Phone" }, { 49, u"TTY/TDD Phone" },
            { 58, u"Personal Web Page" } } },
    { "webde", [] { return std::make_unique<QuABWebExporter>(); }, ExportEncoding::WindowsLatin1, 32,
        range(14, 19) + QList<int> { 25, 29 },
        { { 0, u"Anrede" }, { 6, u"Straße geschäftlich" }, { 27, u"E-Mail-Adresse" }, { 31, u"Webseite" } } },
    { "csv", [] { return std::make_unique<QuCSVExporter>(); }, ExportEncoding::WindowsLatin1, 31,
        range(14, 19) + QList<int> { 25 },
        { { 0, u"Title" }, { 14, u"Street Other 1" }, { 28, u"Born" }, { 30, u"Homepage" } } },
    { "gmx-de", [] { return std::make_unique<QuABGMXExporter>(u"DE"_qs); }, ExportEncoding::WindowsLatin1, 34,
        range(14, 19) + QList<int> { 25, 26, 30 },
        { { 3, u"Firma" }, { 27, u"Mobiltelefon 2" }, { 29, u"E-Mail 2: Adresse" }, { 31, u"Geburtstag" },
            { 33, u"Webseite" } } },
    { "gmx-en", [] { return std::make_unique<QuABGMXExporter>(u"EN"_qs); }, ExportEncoding::WindowsLatin1, 33,
        range(14, 19) + QList<int> { 25, 26, 30 },
        { { 5, u"Job Title" }, { 26, u"Other Phone" }, { 27, u"Birthday" }, { 28, u"E-mail Address" },
            { 32, u"Web Page" } } },
    { "yahoo", [] { return std::make_unique<QuABYahooExporter>(); }, ExportEncoding::WindowsLatin1, 82,
        QList<int> { 4, 9, 10, 16, 17 } + range(22, 29) + range(32, 35) + QList<int> { 41, 42 }
            + range(44, 51) + QList<int> { 53, 54, 56 } + range(58, 68) + range(70, 80),
        { { 0, u"Title" }, { 29, u"Assistant's Phone" }, { 52, u"Birthday" }, { 69, u"Notes" },
            { 81, u"Web Page" } } },
};

// Lets gtest print a parameter by its name in failure messages instead of its raw bytes.
void PrintTo(const LayoutCase& layout, std::ostream* os)
{
    *os << layout.name;
}

/// Letter by letter, as a user would type it: QString::toUpper would make "ß" "SS".
QString upperLetters(QString text)
{
    // Each UTF-16 unit is changed on its own, so the text keeps its length.
    for (QChar& c : text)
        c = c.toUpper();
    return text;
}

class ExportLayout : public testing::TestWithParam<LayoutCase>
{
protected:
    // Built from the parameter's factory when the fixture is constructed, so no exporter is shared
    // between tests.
    std::unique_ptr<QuABExporter> exporter = GetParam().make();
};

QString goldenPath(const LayoutCase& layout)
{
    // Golden files sit in the export test data directory under the layout's name; for example,
    // "gmx-de" reads gmx-de.csv.
    return QStringLiteral(EXPORT_TEST_DATA "/%1.csv").arg(QLatin1StringView(layout.name));
}

QJsonArray jsonTexts(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

} // namespace

TEST_P(ExportLayout, HasItsColumnListInFileOrder)
{
    const QStringList names = exporter->columnNames();
    ASSERT_EQ(names.size(), GetParam().columnCount);
    for (const auto& [position, heading] : GetParam().headings)
        EXPECT_EQ(names[position], QString::fromUtf16(heading)) << "position " << position;
    // A set drops duplicate headings, so equal sizes mean no heading appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "headings are unique";
}

TEST_P(ExportLayout, LeavesItsAlwaysEmptyColumnsEmptyAndFillsTheOthersForAFullContact)
{
    const Contact full = ExportFixtures::fullContact();
    const QStringList names = exporter->columnNames();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // Both directions are checked: a column listed as always empty must be empty, and every
        // other column must hold text for the full contact.
        EXPECT_EQ(exporter->GetValueForName(&full, names[i]).isEmpty(), GetParam().alwaysEmpty.contains(i));
    }
}

TEST_P(ExportLayout, MatchesHeadingsWithoutRegardToCase)
{
    const Contact full = ExportFixtures::fullContact();
    for (const QString& name : exporter->columnNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString value = exporter->GetValueForName(&full, name);
        EXPECT_EQ(exporter->GetValueForName(&full, name.toLower()), value);
        EXPECT_EQ(exporter->GetValueForName(&full, upperLetters(name)), value);
        // A null contact must give empty text for every heading.
        EXPECT_EQ(exporter->GetValueForName(nullptr, name), QString()) << "no contact";
    }
}

TEST_P(ExportLayout, GivesEmptyTextForAHeadingItDoesNotHave)
{
    const Contact full = ExportFixtures::fullContact();
    // A trailing blank in "Notes " and the empty heading must not match, so lookup is exact apart
    // from case.
    for (const QString& name : { u"Maidenname"_qs, u"Nickname"_qs, u"Notes "_qs, u""_qs })
        EXPECT_EQ(exporter->GetValueForName(&full, name), QString()) << name.toStdString();
}

TEST_P(ExportLayout, WritesExactlyTheGoldenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"export.csv"_qs);
    RecordingExportProgress progress;
    // Exports all five fixed contacts in the encoding the layout's export window passes.
    const ExportResult result
        = exporter->DoExport(ExportFixtures::all(), path, GetParam().encoding, progress);
    ASSERT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray actual = written.readAll();

    QFile golden(goldenPath(GetParam()));
    // With the update variable set, the test writes the current output as the new golden file and
    // is skipped instead of compared.
    if (qEnvironmentVariableIsSet("CONTAFLUX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(actual);
        GTEST_SKIP() << "golden file rewritten";
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    // Compares bytes, so encoding, quoting and line ends must all match the golden file exactly.
    EXPECT_TRUE(sameBytes(actual, golden.readAll()));
}

TEST_P(ExportLayout, ReadsBackThroughPythonsCsvModuleToTheSameValues)
{
    const QList<Contact> contacts = ExportFixtures::all();
    QTemporaryDir dir;
    const QString exportPath = dir.filePath(u"export.csv"_qs);
    RecordingExportProgress progress;
    const ExportResult result = exporter->DoExport(contacts, exportPath, GetParam().encoding, progress);
    ASSERT_EQ(result.status(), ExportResult::Status::Completed) << result.errorString().toStdString();

    // Inside a field the file always holds CR LF, so that is what a reader gets back.
    QJsonArray rows;
    // Builds the expected rows from the same lookups the exporter answers, one list per contact in
    // column order.
    for (const Contact& contact : contacts) {
        QStringList values;
        for (const QString& name : exporter->columnNames()) {
            values.append(TextExportFormat::replaceLineEnds(
                exporter->GetValueForName(&contact, name), TextExportFormat::LineEnd));
        }
        rows.append(jsonTexts(values));
    }
    // The JSON holds the encoding name Python should decode with, the header row and the rows, for
    // the script to compare against what the csv module reads.
    const QJsonObject expected {
        { u"encoding"_qs, GetParam().encoding == ExportEncoding::Utf8 ? u"utf-8"_qs : u"cp1252"_qs },
        { u"header"_qs, jsonTexts(exporter->columnNames()) },
        { u"rows"_qs, rows },
    };
    const QString expectedPath = dir.filePath(u"expected.json"_qs);
    QFile expectedFile(expectedPath);
    ASSERT_TRUE(expectedFile.open(QIODevice::WriteOnly));
    expectedFile.write(QJsonDocument(expected).toJson());
    expectedFile.close();

    QProcess python;
    // The script gets the exported file and the expected JSON. A nonzero exit code fails the test,
    // with the script's output attached.
    python.start(u"/usr/bin/python3"_qs,
        { QStringLiteral(EXPORT_TEST_SOURCE "/check_export_csv.py"), exportPath, expectedPath });
    // Waits at most 60 seconds; a timeout or a failed start fails the test with the process's
    // error text.
    ASSERT_TRUE(python.waitForFinished(60000)) << python.errorString().toStdString();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardOutput().toStdString()
                                    << python.readAllStandardError().toStdString();
}

// Names each instance after its layout, with "-" turned into "_" because gtest names allow only
// letters, digits and underscores. For example, "gmx-de" becomes gmx_de.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ExportLayout, testing::ValuesIn(Layouts), [](const testing::TestParamInfo<LayoutCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
