/*
 * Writes contacts as a worksheet in two passes. prepareRows first turns every contact into one
 * string per heading, then writeSheet writes the heading row and those cells through the
 * ExcelWriter kept in myExcelWriter. Both passes check Cancel every 30 contacts, so the progress
 * bar runs from 0 to the count twice. Writer and standard exceptions become outcomes, which the
 * file-name overload maps onto a QSaveFile by committing or discarding it.
 */
#include "export/QuABExcelExporter.h"

#include "export/ContactLookups.h"
#include "export/ExcelColumnLayout.h"
#include "export/ExcelWriter.h"
#include "export/ExportProgressProtocol.h"

#include <QSaveFile>

#include <algorithm>
#include <exception>

namespace {

constexpr int CancelCheckInterval = 30;
constexpr int FontHeight = 14;

const QString FailureText = QStringLiteral("Failed to create EXCEL file.");

/// Every 30 contacts: reports the count done and asks whether the user cancelled.
bool canceledAt(qsizetype index, ExportProgressProtocol& progress)
{
    if (index % CancelCheckInterval != 0)
        return false;
    progress.SetValue(int(index));
    progress.SetSucessCount(int(index));
    return progress.IsCanceled();
}

} // namespace

QuABExcelExporter::QuABExcelExporter()
{
    Constructor();
}

QuABExcelExporter::~QuABExcelExporter() = default;

void QuABExcelExporter::Constructor()
{
    // The headings fix both the columns and their order for every row.
    fieldNames = ColumnLayout::headings(ExcelColumnLayout::columns());
}

ExportResult QuABExcelExporter::DoExport(
    const QList<Contact>& contacts, const QString& fileName, ExportProgressProtocol& progress)
{
    QSaveFile file(fileName);
    const Outcome outcome = writeSheet(contacts, &file, progress);
    if (outcome == Outcome::Failed) {
        // A failed sheet is discarded, so nothing replaces the target file.
        file.cancelWriting();
        return ExportResult::failed(FailureText);
    }
    // A full sheet is still a whole worksheet of the rows that fit: it is kept.
    if (!file.commit() || outcome == Outcome::SheetFull)
        return ExportResult::failed(FailureText);
    // A cancelled sheet is committed as well and holds the rows written before the cancel.
    return outcome == Outcome::Canceled ? ExportResult::canceled() : ExportResult::completed();
}

ExportResult QuABExcelExporter::DoExport(
    const QList<Contact>& contacts, QIODevice* device, ExportProgressProtocol& progress)
{
    // The caller owns the device here, so a full sheet is reported as a failure like any other.
    switch (writeSheet(contacts, device, progress)) {
    case Outcome::Completed:
        return ExportResult::completed();
    case Outcome::Canceled:
        return ExportResult::canceled();
    default:
        return ExportResult::failed(FailureText);
    }
}

QuABExcelExporter::Outcome QuABExcelExporter::writeSheet(
    const QList<Contact>& contacts, QIODevice* device, ExportProgressProtocol& progress)
{
    Outcome outcome = Outcome::Completed;
    try {
        progress.Show();
        progress.SetMaximum(int(contacts.size()));
        progress.SetValue(0);
        progress.SetSucessCount(0);

        // Each export makes a new writer. The member keeps it reachable for closeAfterFailure.
        myExcelWriter = std::make_unique<ExcelWriter>();
        ExcelWriter& writer = *myExcelWriter;
        writer.CreateFile(device);
        writer.SetFont(QStringLiteral("Arial"), FontHeight, ExcelWriter::xlsNormal);
        writer.SetFont(QStringLiteral("Arial"), FontHeight, ExcelWriter::xlsBold);
        // Readers take a cell's font and alignment from its style, so both looks are declared.
        writer.AddCellStyle(ExcelWriter::xlsFont0, ExcelWriter::xlsRightAlign, ExcelWriter::xlsNormal, 0);
        writer.AddCellStyle(ExcelWriter::xlsFont1, ExcelWriter::xlsRightAlign, ExcelWriter::xlsNormal, 0);
        writer.SetHeader(QStringLiteral("Header"));
        writer.SetFooter(QStringLiteral("Footer"));
        writer.Set1904DateFormat(false);

        progress.SetText(QStringLiteral("Preparing Data..."));
        bool canceled = false;
        // A cancel while preparing leaves rows.rowCount short of the contact count, and the flag
        // carries the cancel into the outcome.
        const PreparedRows rows = prepareRows(contacts, progress, canceled);

        progress.SetText(QStringLiteral("Writing Data..."));
        // The headings fill row 1, with columns counted from 1.
        for (qsizetype j = 0; j < fieldNames.size(); ++j) {
            writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont1, ExcelWriter::xlsRightAlign,
                ExcelWriter::xlsNormal, 0, 1, int(j + 1), fieldNames[j]);
        }
        for (qsizetype i = 0; i < rows.rowCount; ++i) {
            // Cancel stays true once pressed, so a cancel seen while preparing is seen again at
            // index 0 here, and then no data row is written.
            if (canceledAt(i, progress)) {
                canceled = true;
                break;
            }
            // Past the sheet's last row the writer raises; the rows before make a whole sheet.
            const int sheetRow = int(i + 2);
            for (qsizetype j = 0; j < rows.columnCount; ++j) {
                writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont0, ExcelWriter::xlsRightAlign,
                    ExcelWriter::xlsNormal, 0, sheetRow, int(j + 1), rows.cells[i * rows.columnCount + j]);
            }
        }
        // The file is closed after a cancel too, so the rows written form a whole worksheet.
        writer.CloseFile();
        if (canceled)
            outcome = Outcome::Canceled;
    } catch (const xlsRowRangeException&) {
        outcome = Outcome::SheetFull;
    } catch (const std::exception&) {
        outcome = Outcome::Failed;
    }

    // Only after an exception may the file still be open.
    if (outcome == Outcome::SheetFull || outcome == Outcome::Failed)
        closeAfterFailure();
    // The window closes on every outcome.
    progress.Close();
    return outcome;
}

QuABExcelExporter::PreparedRows QuABExcelExporter::prepareRows(
    const QList<Contact>& contacts, ExportProgressProtocol& progress, bool& canceled) const
{
    // Each column's rule is found once, not once per cell; a name the layout lacks stays empty,
    // as GetValueForName answers it.
    QList<const ContactValueRule*> rules;
    // Headings match case-insensitively, and the first matching column wins.
    for (const QString& name : fieldNames) {
        const auto columns = ExcelColumnLayout::columns();
        const auto column = std::find_if(columns.begin(), columns.end(),
            [&name](const LayoutColumn& c) { return c.heading.compare(name, Qt::CaseInsensitive) == 0; });
        rules.append(column != columns.end() ? &column->rule : nullptr);
    }

    PreparedRows rows;
    rows.columnCount = rules.size();
    rows.cells.reserve(contacts.size() * rules.size());
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        if (canceledAt(i, progress)) {
            canceled = true;
            break;
        }
        // A null rule gives an empty cell, so every row keeps columnCount cells and the indexing
        // in writeSheet holds.
        for (const ContactValueRule* rule : rules)
            rows.cells.append(rule ? rule->valueFor(contacts[i]) : QString());
        // rowCount counts only rows whose cells are all appended.
        ++rows.rowCount;
    }
    return rows;
}

void QuABExcelExporter::closeAfterFailure()
{
    // No writer exists until writeSheet has made one.
    if (!myExcelWriter)
        return;
    // Ends an open file with EOF, so what was written is a whole worksheet; a writer that
    // never opened its file, or closed it already, raises, and nothing more is to be done.
    try {
        myExcelWriter->CloseFile();
    } catch (const ExcelWriterException&) { }
}

QString QuABExcelExporter::GetValueForName(const Contact* contact, const QString& name) const
{
    return ExcelColumnLayout::layout().value(contact, name);
}

QString QuABExcelExporter::GetABDataForLabel(const QList<LabeledValue>& data, QStringView label)
{
    return ContactLookups::GetABDataForLabel(data, label);
}

QString QuABExcelExporter::GetABAddressDataForLabel(
    const QList<PostalAddress>& data, QStringView label, QStringView part)
{
    return ContactLookups::GetABAddressDataForLabel(data, label, part);
}
