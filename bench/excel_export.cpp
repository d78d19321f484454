// Times the Excel export of generated contacts into a temporary file and prints the counts,
// the bytes written and the seconds.
//
//   excel_export [contacts...]   (default: 16383, the most a sheet holds, and 65535)

#include "addressbook/Contact.h"
#include "export/ExportResult.h"
#include "export/excel/QuABExcelExporter.h"

#include "SilentExportProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Makes count contacts of the same shape, whose first name, e-mail and home page carry the index;
// the fixed phones and two addresses fill the same columns in every row.
QList<Contact> generateContacts(int count)
{
    QList<Contact> contacts;
    contacts.reserve(count);
    for (int i = 0; i < count; ++i) {
        Contact c;
        c.firstName = QStringLiteral("J\u00FCrgen %1").arg(i);
        c.lastName = QStringLiteral("M\u00FCller-Schmidt");
        c.companyName = QStringLiteral("Example Trading GmbH");
        c.jobTitle = QStringLiteral("Sales Manager");
        c.birthday = QStringLiteral("1970-03-25");
        c.note = QStringLiteral("First line of a note\nsecond line");
        c.homePage = QStringLiteral("https://example.org/people/%1").arg(i);
        c.phones = { { "Work", "+49 30 1234567" }, { "Mobile", "+49 170 7654321" },
            { "Home Fax", "+49 30 7654321" } };
        c.emails = { { "Work", QStringLiteral("person%1@example.org").arg(i) } };
        c.addresses = { { "Work", "Hauptstra\u00DFe 1", "Berlin", "", "10115", "Germany", "", {}, {} },
            { "Home", "Nebenweg 22", "Potsdam", "", "14467", "Germany", "", {}, {} } };
        contacts.append(c);
    }
    return contacts;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    // Each argument becomes one run; an argument that is not a number converts to 0 and exports an
    // empty list.
    for (int i = 1; i < argc; ++i)
        counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.isEmpty())
        counts = { 16383, 65535 };

    QTemporaryDir dir;
    // One exporter serves every run, so the printed column count reflects its field names after
    // the latest export.
    QuABExcelExporter exporter;
    for (int count : counts) {
        const QList<Contact> contacts = generateContacts(count);
        const QString path = dir.filePath(QStringLiteral("bench-%1.xls").arg(count));
        // This progress never reports cancellation, so each export runs until it finishes or
        // fails.
        SilentExportProgress progress;
        QElapsedTimer timer;
        timer.start();
        // Only the export call is timed; generating the contacts before it is not counted.
        const ExportResult result = exporter.DoExport(contacts, path, progress);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // A failed result is reported as stopping at the sheet's last row; the byte count is the
        // size of the written file, or 0 when no file exists.
        std::printf("contacts %d, columns %lld, bytes %lld, %s, seconds %.3f\n", count,
            static_cast<long long>(exporter.fieldNames.size()),
            static_cast<long long>(QFileInfo(path).size()),
            result.isFailure() ? "stopped at the last row of the sheet" : "complete", seconds);
    }
    return 0;
}
