#pragma once

#include "addressbook/AddressBook.h"
#include "import/QuABImporter.h"

#include <QStringList>

/// Generated contacts for the import benchmarks: `count` selected records of 21 columns
/// (names, company, e-mail addresses, phones, a postal address, a note), mapped onto the
/// address book's fields. Every tenth record repeats an address already in the book, so
/// the duplicate check has something to find.
class ImportBenchData
{
public:
    static constexpr int columns = 21;

    static QList<QuStringListRef> records(int count, bool distinct = false)
    {
        QList<QuStringListRef> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto row = QuStringListRef::create();
            const QString n = QString::number(i);
            const QString mail = i % 10 == 0 && !distinct
                ? QStringLiteral("existing%1@example.org").arg(i % 1000)
                : QStringLiteral("person%1@example.org").arg(n);
            const QStringList fields { QStringLiteral("First") + n, QStringLiteral("Last") + n,
                QStringLiteral("M"), QStringLiteral("Nick") + n, QStringLiteral("Dr."),
                QStringLiteral("Company, Inc. ") + n, QStringLiteral("Sales"), QStringLiteral("Manager"),
                mail, QStringLiteral("work%1@example.com").arg(n),
                QStringLiteral("+1 555 01%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                QStringLiteral("+1 555 0199"), QStringLiteral("+1 555 0142"),
                QStringLiteral("%1 Main Street\nSuite 5").arg(i % 900 + 1), QStringLiteral("Springfield"),
                QStringLiteral("IL"), QStringLiteral("62701"), QStringLiteral("USA"),
                QStringLiteral("https://example.org/") + n, QStringLiteral("Met at \"the fair\""),
                QStringLiteral(" ") };
            for (const QString& field : fields)
                row->Append(field);
            rows.append(row);
        }
        return rows;
    }

    /// About the size of a UTF-8 text file that holds the records: each field, its
    /// separator or line end, and the quotes and doubled quotes of a field that needs them.
    static qint64 fileSize(const QList<QuStringListRef>& rows)
    {
        qint64 bytes = 0;
        for (const QuStringListRef& row : rows) {
            for (int i = 0; i <= row->UBound(); ++i) {
                const QString field = row->Item(i);
                bytes += field.toUtf8().size() + 1;
                if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n'))
                    bytes += 2 + field.count(u'"');
            }
        }
        return bytes;
    }

    static void map(QuABImporter& engine)
    {
        const struct
        {
            int column, code, slot;
            const char* label;
        } entries[] = {
            { 0, 8, 0, "-" },
            { 1, 11, 0, "-" },
            { 2, 13, 0, "-" },
            { 3, 14, 0, "-" },
            { 4, 19, 0, "-" },
            { 5, 5, 0, "-" },
            { 6, 21, 0, "-" },
            { 7, 22, 0, "-" },
            { 8, 7, 0, "Home" },
            { 9, 7, 1, "Work" },
            { 10, 16, 0, "Home" },
            { 11, 16, 1, "Work" },
            { 12, 16, 2, "Mobile" },
            { 13, 18, 0, "Home" },
            { 14, 4, 0, "Home" },
            { 15, 17, 0, "Home" },
            { 16, 20, 0, "Home" },
            { 17, 6, 0, "Home" },
            { 18, 9, 0, "-" },
            { 19, 15, 0, "-" },
            { 20, 12, 0, "-" },
        };
        engine.BeginNewIn2OutMapping();
        for (const auto& e : entries)
            engine.SetIn2OutMapping(e.column, e.code, e.slot, QLatin1String(e.label));
    }

    /// Fills the store with `count` contacts whose e-mail addresses the records partly repeat.
    static void fillBook(AddressBook& book, int count)
    {
        for (int i = 0; i < count; ++i) {
            Contact contact;
            contact.firstName = QStringLiteral("Existing%1").arg(i);
            contact.lastName = QStringLiteral("Person");
            contact.emails.append(
                { QStringLiteral("Home"), QStringLiteral("existing%1@example.org").arg(i) });
            book.addContact(contact);
        }
        book.save();
    }

    static void configure(QuABImporter& engine)
    {
        engine.SetProperty(QStringLiteral("skipDup"), 1);
        engine.SetProperty(QStringLiteral("newGroup"), QStringLiteral("Imported"));
        engine.SetProperty(QStringLiteral("exGroup"), QString());
        engine.setAddCfxNote(true);
    }
};
