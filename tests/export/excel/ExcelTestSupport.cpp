/*
 * Runs an embedded Python script with xlrd under /usr/bin/python3 to read back a worksheet, then
 * turns the one line of JSON it prints into an XlrdSheet. The script opens the book with
 * formatting information and summarises bold and alignment over every cell of every row. It lists
 * every font and returns only the requested rows whose index lies within the sheet, counting
 * either way. An out-of-range index therefore yields no row rather than an error.
 */
#include "ExcelTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Debian's interpreter, which has python3-xlrd; the python3 first on PATH may not.
const QString Python = QStringLiteral("/usr/bin/python3");

const char* const Script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
def style(r, c):
    xf = book.xf_list[sheet.cell_xf_index(r, c)]
    return book.font_list[xf.font_index].bold, xf.alignment.hor_align
heading_bold = True
data_plain = True
right = True
for r in range(sheet.nrows):
    for c in range(sheet.row_len(r)):
        bold, align = style(r, c)
        right = right and align == 3
        if r == 0:
            heading_bold = heading_bold and bool(bold)
        else:
            data_plain = data_plain and not bold
wanted = [int(i) for i in sys.argv[2:]]
rows = [[str(v) for v in sheet.row_values(i)] for i in wanted if -sheet.nrows <= i < sheet.nrows]
print(json.dumps({"rows": rows, "nrows": sheet.nrows, "ncols": sheet.ncols,
                  "headingBold": heading_bold, "dataPlain": data_plain, "right": right,
                  "fonts": [[f.name, f.height] for f in book.font_list]}))
)";

} // namespace

XlrdSheet readWithXlrd(const QString& path, const QList<int>& rowIndexes)
{
    XlrdSheet sheet;
    QStringList arguments = { QStringLiteral("-c"), QString::fromUtf8(Script), path };
    for (int index : rowIndexes)
        arguments.append(QString::number(index));
    QProcess process;
    process.start(Python, arguments);
    // A run that lasts over 240 seconds, crashes or exits nonzero ends here, with stderr in error.
    // A Python exception such as a failed xlrd parse gives a nonzero exit. Callers check error
    // before using the other fields.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        sheet.error = QStringLiteral("xlrd failed: ") + QString::fromUtf8(process.readAllStandardError());
        return sheet;
    }
    // A key missing from the JSON leaves its field at 0 or false.
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    sheet.rowCount = result.value("nrows").toInt();
    sheet.columnCount = result.value("ncols").toInt();
    sheet.headingRowBold = result.value("headingBold").toBool();
    sheet.dataRowsPlain = result.value("dataPlain").toBool();
    sheet.allRightAligned = result.value("right").toBool();
    for (const QJsonValue& row : result.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        sheet.rows.append(cells);
    }
    for (const QJsonValue& font : result.value("fonts").toArray()) {
        sheet.fontNames.append(font.toArray().at(0).toString());
        sheet.fontHeights.append(font.toArray().at(1).toInt());
    }
    return sheet;
}
