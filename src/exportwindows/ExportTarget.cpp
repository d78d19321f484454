/*
 * Holds the six export targets as one static table, along with the control descriptions their
 * windows are built from. Small factories each return one control. The shared ones take a
 * SharedPlaces, so the same control lands at each window's own coordinates. standardControls,
 * plaxoControls and gmxControls assemble whole lists in creation order. all builds the table once
 * on first use, and get looks a row up by its Id.
 */
#include "ExportTarget.h"

#include "export/QuABGMXExporter.h"
#include "export/QuABPlaxoExporter.h"
#include "export/QuABWebExporter.h"
#include "export/QuABYahooExporter.h"
#include "export/QuCSVExporter.h"
#include "exportwindows/ExportWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

using namespace LaidOut;
using Ui = ExportWindow::Controls;

/// Where the controls that every window has sit; the windows differ in a few of them.
struct SharedPlaces
{
    // Width of the group pop-up, whose left edge is fixed at x 181.
    int popupWidth;
    // Width of the "Select Address Range" caption, which always starts at (20, 14).
    int captionWidth;
    // Top-left corners of the 69 by 20 Export and Close buttons and of the 156 by 20 count field.
    QPoint exportButton;
    QPoint closeButton;
    QPoint countField;
};

constexpr SharedPlaces standardPlaces { 240, 199, { 352, 120 }, { 271, 120 }, { 269, 19 } };
// Plaxo's buttons sit at y 113, level with its note, which spans x 20 to 252 and so ends left of
// Close at 265.
constexpr SharedPlaces plaxoPlaces { 239, 232, { 351, 113 }, { 265, 113 }, { 264, 14 } };
// GMX differs from Plaxo only in height: its buttons drop to y 172, below the language caption at
// y 110 and the language pop-up at y 142, in a window 212 high.
constexpr SharedPlaces gmxPlaces { 239, 232, { 351, 172 }, { 265, 172 }, { 264, 14 } };

// The range buttons sit at the same place in every window, and Checked makes the whole book the
// starting range.
Control exportAllRecords()
{
    return { Kind::RadioButton, "ExportAllRecords", QRect(33, 46, 136, 20),
        QStringLiteral("Export all Records"), Checked, &Ui::ExportAllRecords };
}
Control exportGroup()
{
    return { Kind::RadioButton, "ExportGroup", QRect(33, 78, 136, 20), QStringLiteral("Export Group"), 0,
        &Ui::ExportGroup };
}
Control groupPopUp(const SharedPlaces& at)
{
    // Starts disabled; UpdateControls enables it only while Export Group is checked.
    return { Kind::PopupMenu, "GroupPopUp", QRect(181, 78, at.popupWidth, 20), QString(), Disabled,
        &Ui::GroupPopUp };
}
Control staticText1(const SharedPlaces& at)
{
    // It has no binding member, because the window's code never touches the caption.
    return { Kind::Label, "StaticText1", QRect(20, 14, at.captionWidth, 20),
        QStringLiteral("Select Address Range") };
}
Control exportButton(const SharedPlaces& at)
{
    return { Kind::PushButton, "PushButton1", QRect(at.exportButton, QSize(69, 20)), QStringLiteral("Export"),
        0, &Ui::PushButton1 };
}
Control closeButton(const SharedPlaces& at)
{
    // CancelButton lets Escape press Close.
    return { Kind::PushButton, "PushButton2", QRect(at.closeButton, QSize(69, 20)), QStringLiteral("Close"),
        CancelButton, &Ui::PushButton2 };
}
Control countField(const SharedPlaces& at)
{
    return { Kind::Label, "CountField", QRect(at.countField, QSize(156, 20)), QStringLiteral(" "),
        Bold | RightAligned, &Ui::CountField };
}

QList<Control> standardControls()
{
    const SharedPlaces& at = standardPlaces;
    return { exportAllRecords(), exportGroup(), groupPopUp(at), staticText1(at), exportButton(at),
        closeButton(at), countField(at) };
}

QList<Control> plaxoControls()
{
    const SharedPlaces& at = plaxoPlaces;
    return { exportAllRecords(), exportGroup(), groupPopUp(at), staticText1(at), exportButton(at),
        closeButton(at), countField(at),
        { Kind::Label, "StaticText2", QRect(20, 113, 232, 20),
            QStringLiteral("Note: Import in plaxo as 'Outlook'"), Italic } };
}

QList<Control> gmxControls()
{
    const SharedPlaces& at = gmxPlaces;
    return { exportAllRecords(), exportGroup(), groupPopUp(at), staticText1(at), exportButton(at),
        closeButton(at),
        { Kind::PopupMenu, "LocaleSettings", QRect(33, 142, 179, 20), QString(), 0, &Ui::LocaleSettings },
        { Kind::Label, "StaticText2", QRect(20, 110, 400, 20), QStringLiteral("Language (Column Headings)") },
        countField(at) };
}

// Ignores the language; only GMX's exporter takes one, through makeGmx.
template <class Exporter> std::unique_ptr<QuABExporter> make(const QString&)
{
    return std::make_unique<Exporter>();
}

std::unique_ptr<QuABExporter> makeGmx(const QString& language)
{
    return std::make_unique<QuABGMXExporter>(language);
}

// An empty type name makes the save dialog offer any file.
const QString anyFile;
// This name is looked up in FileTypes to give the save dialog its filter.
const QString worksheet = QStringLiteral("application/msexcel");

} // namespace

const QList<ExportTarget>& ExportTarget::all()
{
    using E = ExportEncoding;
    // Built once, on the first call. A "%1" in a file name becomes the Export press's date in
    // YYYY-MM-DD form. The Excel row has no encoding and no exporter maker: the missing encoding
    // is what isExcel tests, and ExportWindow makes its own QuABExcelExporter for that row.
    static const QList<ExportTarget> targets = {
        { Id::WebDe, "WebDeExportWindow", QStringLiteral("WEB.DE CSV Export"), { 441, 160 },
            standardControls(), QStringLiteral("WEB-DE.csv"), anyFile, E::WindowsLatin1,
            &make<QuABWebExporter>, false, false },
        { Id::Plaxo, "PlaxoExportWindow", QStringLiteral("Plaxo CSV Export"), { 440, 153 }, plaxoControls(),
            QStringLiteral("Plaxo.csv"), anyFile, E::Utf8, &make<QuABPlaxoExporter>, true, true },
        { Id::Csv, "CSVExportWindow", QStringLiteral("CSV Export"), { 441, 160 }, standardControls(),
            QStringLiteral("Generic-CSV-Export %1.xls"), worksheet, E::WindowsLatin1, &make<QuCSVExporter>,
            false, false },
        { Id::Gmx, "GMXExportWindow", QStringLiteral("GMX CSV Export"), { 440, 212 }, gmxControls(),
            QStringLiteral("GMX %1.csv"), anyFile, E::WindowsLatin1, &makeGmx, true, true },
        { Id::Excel, "ExcelExportWindow", QStringLiteral("Excel Export"), { 441, 160 }, standardControls(),
            QStringLiteral("AB-Export %1.xls"), worksheet, std::nullopt, nullptr, false, false },
        // The file is comma-separated: a ".tsv" name would make spreadsheet programs split it on tabs.
        { Id::Yahoo, "YahooExportWindow", QStringLiteral("Yahoo-Mail TSV Export"), { 441, 160 },
            standardControls(), QStringLiteral("Yahoo-Mail %1.csv"), anyFile, E::WindowsLatin1,
            &make<QuABYahooExporter>, false, false },
    };
    return targets;
}

const ExportTarget& ExportTarget::get(Id id)
{
    const QList<ExportTarget>& targets = all();
    // The result is dereferenced without an end check: each of the six Ids has a row in all, so
    // the search always finds one.
    return *std::find_if(targets.begin(), targets.end(), [id](const ExportTarget& t) { return t.id == id; });
}
