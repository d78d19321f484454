/*
 * Exports a list of contacts as a one-sheet BIFF2 workbook: a row of column headings in bold, then
 * one row of text cells per contact, all right-aligned. writeSheet runs the writer through fonts,
 * styles and page settings, builds every cell with prepareRows before writing any of them, and
 * turns each writer exception into an Outcome. DoExport and result then turn that Outcome into an
 * ExportResult. The writer is kept in myExcelWriter so that closeAfterFailure can still end a
 * sheet that a failure interrupted. The per-row counts of cut and replaced text follow the same
 * encoding rules that ExcelRecordStream applies.
 */
#include "export/excel/QuABExcelExporter.h"

#include "export/ContactLookups.h"
#include "export/ExportProgressDriver.h"
#include "export/ExportProgressProtocol.h"
#include "export/ExportTextEncoder.h"
#include "export/WriteFailure.h"
#include "export/excel/ExcelColumnLayout.h"
#include "export/excel/ExcelRecordStream.h"
#include "export/excel/ExcelWriter.h"

#include <QDir>

#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <new>

namespace {

// Point size of both fonts; ExcelWriter stores it as 280 twips.
constexpr int FontHeight = 14;

const QString FailureText = QStringLiteral("Failed to create EXCEL file.");

} // namespace

QuABExcelExporter::QuABExcelExporter()
{
    Constructor();
}

QuABExcelExporter::~QuABExcelExporter() = default;

void QuABExcelExporter::Constructor()
{
    fieldNames = ColumnLayout::headings(ExcelColumnLayout::columns());
}

int QuABExcelExporter::maxContacts()
{
    // Row 1 holds the headings, so 16383 of the 16384 rows are left for contacts.
    return ExcelWriter::MaxRow - 1;
}

ExportResult QuABExcelExporter::DoExport(
    const QList<Contact>& contacts, const QString& fileName, ExportProgressProtocol& progress)
{
    // Written through a QSaveFile so that a failed export leaves any existing file untouched. The
    // writer receives it as a device, so committing it is left to this method.
    QSaveFile file(fileName);
    Counts counts;
    const Outcome outcome = writeSheet(contacts, &file, progress, counts);
    const QString name = QDir::toNativeSeparators(fileName);
    if (outcome == Outcome::NotCreated || outcome == Outcome::Failed) {
        // For NotCreated the save file's own error string is the reason; it is taken before the
        // writing is cancelled.
        const QString error = file.errorString();
        file.cancelWriting();
        if (outcome == Outcome::Failed)
            return failure(
                QStringLiteral("The file \"%1\" could not be written: %2").arg(name, counts.failure));
        return failure(QStringLiteral("The file \"%1\" could not be created: %2").arg(name, error));
    }
    // A full sheet is still a whole worksheet of the rows that fit: it is kept.
    WriteFailure::begin();
    // Completed, Canceled and SheetFull all reach this commit. Each had CloseFile called on its
    // writer, either in writeSheet or in closeAfterFailure.
    if (!file.commit()) {
        return failure(
            QStringLiteral("The file \"%1\" could not be written: %2").arg(name, WriteFailure::reason(file)));
    }
    return result(outcome, counts);
}

ExportResult QuABExcelExporter::DoExport(
    const QList<Contact>& contacts, QIODevice* device, ExportProgressProtocol& progress)
{
    Counts counts;
    const Outcome outcome = writeSheet(contacts, device, progress, counts);
    // The caller owns this device, so nothing is committed or cancelled here.
    if (outcome == Outcome::NotCreated)
        return failure(QStringLiteral("The export file is not open for writing."));
    if (outcome == Outcome::Failed)
        return failure(counts.failure);
    return result(outcome, counts);
}

ExportResult QuABExcelExporter::failure(const QString& reason)
{
    // Example: the reason "Disk full" gives "Failed to create EXCEL file. Disk full"; an empty
    // reason leaves the fixed text alone.
    return ExportResult::failed(reason.isEmpty() ? FailureText : FailureText + u' ' + reason);
}

ExportResult QuABExcelExporter::result(Outcome outcome, const Counts& counts)
{
    ExportResult result = outcome == Outcome::Canceled ? ExportResult::canceled() : ExportResult::completed();
    // A full sheet is reported as a failure that names the limit of 16383 contacts, yet it keeps
    // the counts below like a completed export.
    if (outcome == Outcome::SheetFull) {
        result = failure(
            QStringLiteral("A worksheet holds %1 contacts; the contacts after them were not written.")
                .arg(maxContacts()));
    }
    result.setCounts(counts.written, counts.replacedRows);
    result.setCut(counts.written, counts.cutRows);
    return result;
}

QuABExcelExporter::Outcome QuABExcelExporter::writeSheet(
    const QList<Contact>& contacts, QIODevice* device, ExportProgressProtocol& progress, Counts& counts)
{
    Outcome outcome = Outcome::Completed;
    try {
        ExportProgressDriver::start(progress, contacts.size());

        // A new writer for each export, since a writer serves one file. It stays in the member so
        // that closeAfterFailure can reach it.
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
        // All cells are built before the first one is written, so a cancel during preparation
        // stops before any contact row reaches the file.
        const PreparedRows rows = prepareRows(contacts, progress, canceled, counts);

        progress.SetText(QStringLiteral("Writing Data..."));
        // Row 1 holds the headings in bold font 1, which matches the second declared style.
        for (qsizetype j = 0; j < fieldNames.size(); ++j) {
            writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont1, ExcelWriter::xlsRightAlign,
                ExcelWriter::xlsNormal, 0, 1, int(j + 1), fieldNames[j]);
        }
        for (qsizetype i = 0; i < rows.rowCount; ++i) {
            if (ExportProgressDriver::canceledAt(progress, i)) {
                canceled = true;
                break;
            }
            // Past the sheet's last row the writer raises; the rows before make a whole sheet.
            const int sheetRow = int(i + 2);
            // cells is row-major. Example: with 34 columns, row i = 2, column j = 2 is cells[2 *
            // 34 + 2] = cells[70].
            for (qsizetype j = 0; j < rows.columnCount; ++j) {
                writer.WriteValue(ExcelWriter::xlsText, ExcelWriter::xlsFont0, ExcelWriter::xlsRightAlign,
                    ExcelWriter::xlsNormal, 0, sheetRow, int(j + 1), rows.cells[i * rows.columnCount + j]);
            }
            // Counted only after the whole row has been written.
            counts.written = i + 1;
        }
        writer.CloseFile();
        if (canceled)
            outcome = Outcome::Canceled;
    } catch (const xlsRowRangeException&) {
        // Only WriteValue raises this, when row i + 2 passes MaxRow: the 16384th contact, which
        // would go to row 16385.
        outcome = Outcome::SheetFull;
    } catch (const xlsFileNotCreated&) {
        outcome = Outcome::NotCreated;
    } catch (const xlsWriteException& e) {
        outcome = Outcome::Failed;
        counts.failure = e.reason();
    } catch (const xlsColRangeException&) {
        outcome = Outcome::Failed;
        counts.failure = QStringLiteral("A worksheet holds at most %1 columns.").arg(ExcelWriter::MaxColumn);
    } catch (const std::bad_alloc&) {
        outcome = Outcome::Failed;
        counts.failure = QStringLiteral("There is not enough memory for the worksheet.");
    } catch (const std::exception& e) {
        outcome = Outcome::Failed;
        // The writer's own exception types carry an empty what(), so for them the fixed text is
        // used.
        counts.failure = *e.what() ? QString::fromLocal8Bit(e.what())
                                   : QStringLiteral("The worksheet could not be written.");
    }

    // Failed, NotCreated and SheetFull end here; a completed or canceled sheet has already been
    // closed by CloseFile.
    if (outcome != Outcome::Completed && outcome != Outcome::Canceled)
        closeAfterFailure();
    progress.Close();
    return outcome;
}

QuABExcelExporter::PreparedRows QuABExcelExporter::prepareRows(
    const QList<Contact>& contacts, ExportProgressProtocol& progress, bool& canceled, Counts& counts) const
{
    // Each column's rule is found once, not once per cell; a name the layout lacks stays empty,
    // as GetValueForName answers it.
    QList<const ContactValueRule*> rules;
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
        if (ExportProgressDriver::canceledAt(progress, i)) {
            canceled = true;
            break;
        }
        bool replaced = false;
        bool cut = false;
        for (const ContactValueRule* rule : rules) {
            // A column without a rule gives an empty cell, which keeps every row exactly
            // columnCount cells long.
            rows.cells.append(rule ? rule->valueFor(contacts[i]) : QString());
            // Only what the cell keeps counts: a letter past its last character isn't written.
            QString composed;
            const QStringView kept = ExcelRecordStream::countedCharacters(rows.cells.constLast(), composed);
            replaced = replaced || !ExportTextEncoder::fitsCodePage1252(kept);
            // The row is cut when the kept characters are fewer than the text they came from,
            // composed or not. A 300-letter note keeps 255 and marks the row; "e" followed by
            // U+0301, composed to one letter, is not a cut.
            cut = cut || kept.size() < (composed.isNull() ? rows.cells.constLast().size() : composed.size());
        }
        // Rows are recorded by their index in contacts, counted from 0.
        if (replaced)
            counts.replacedRows.append(i);
        if (cut)
            counts.cutRows.append(i);
        // rowCount tells writeSheet how many rows are complete when preparation was canceled.
        ++rows.rowCount;
    }
    return rows;
}

void QuABExcelExporter::closeAfterFailure()
{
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
