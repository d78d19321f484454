#pragma once

#include "addressbook/Contact.h"
#include "export/ExportResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class ExportProgressProtocol;
class ExcelWriter;
class QIODevice;

/// Exports contacts to an Excel worksheet: a bold heading row of the column names, then one
/// row of right-aligned text cells per contact, written through a new ExcelWriter each time.
///
/// DoExport reports through the progress interface and checks for a cancel every 30
/// contacts; it needs no GUI thread. Every failure ends in one error text, never an
/// exception. Only one export runs on an exporter at a time.
class QuABExcelExporter
{
public:
    QuABExcelExporter();
    ~QuABExcelExporter();
    QuABExcelExporter(const QuABExcelExporter&) = delete;
    QuABExcelExporter& operator=(const QuABExcelExporter&) = delete;

    /// Sets fieldNames to the layout's headings.
    void Constructor();

    /// Writes \a contacts to the worksheet file \a fileName. The file is written beside its
    /// place and put there at the end, so a failed export leaves an existing file as it was.
    /// A cancelled export keeps the rows written so far. More contacts than the sheet has rows
    /// (MaxContacts) fail, yet the file keeps the whole sheet of those that fit. A failure's
    /// text is "Failed to create EXCEL file." followed by the reason.
    ExportResult DoExport(
        const QList<Contact>& contacts, const QString& fileName, ExportProgressProtocol& progress);
    /// The same into \a device, which the export opens when it is closed and leaves open.
    ExportResult DoExport(
        const QList<Contact>& contacts, QIODevice* device, ExportProgressProtocol& progress);

    /// The text of column \a name (any letter case) for \a contact; empty text for no
    /// contact or an unknown name.
    QString GetValueForName(const Contact* contact, const QString& name) const;

    static QString GetABDataForLabel(const QList<LabeledValue>& data, QStringView label);
    static QString GetABAddressDataForLabel(
        const QList<PostalAddress>& data, QStringView label, QStringView part);

    /// The column headings, in worksheet order.
    QStringList fieldNames;

    /// The most contacts one worksheet holds: its rows below the heading row.
    static int maxContacts();

private:
    enum class Outcome { Completed, Canceled, SheetFull, NotCreated, Failed };
    struct Counts
    {
        qsizetype written = 0;
        QList<qsizetype> replacedRows; // prepared rows whose cells lose characters
        QList<qsizetype> cutRows; // prepared rows with a text longer than a cell keeps
        QString failure; // why, for Outcome::Failed
    };

    Outcome writeSheet(
        const QList<Contact>& contacts, QIODevice* device, ExportProgressProtocol& progress, Counts& counts);
    /// Every contact's cells, row after row in one list: one allocation instead of one per row.
    struct PreparedRows
    {
        qsizetype rowCount = 0;
        qsizetype columnCount = 0;
        QStringList cells;
    };

    PreparedRows prepareRows(const QList<Contact>& contacts, ExportProgressProtocol& progress, bool& canceled,
        Counts& counts) const;
    void closeAfterFailure();
    static ExportResult failure(const QString& reason);
    static ExportResult result(Outcome outcome, const Counts& counts);

    std::unique_ptr<ExcelWriter> myExcelWriter;
};
