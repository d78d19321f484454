#include "ExportTarget.h"

#include "export/QuABGMXExporter.h"
#include "export/QuABPlaxoExporter.h"
#include "export/QuABWebExporter.h"
#include "export/QuABYahooExporter.h"
#include "export/QuCSVExporter.h"

#include <algorithm>

namespace {

using Kind = ExportControl::Kind;

/// Where the controls that every window has sit; the windows differ in a few of them.
struct SharedPlaces
{
    int popupWidth;
    int captionWidth;
    QPoint exportButton;
    QPoint closeButton;
    QPoint countField;
};

constexpr SharedPlaces standardPlaces { 240, 199, { 352, 120 }, { 271, 120 }, { 269, 19 } };
constexpr SharedPlaces plaxoPlaces { 239, 232, { 351, 113 }, { 265, 113 }, { 264, 14 } };
constexpr SharedPlaces gmxPlaces { 239, 232, { 351, 172 }, { 265, 172 }, { 264, 14 } };

ExportControl exportAllRecords()
{
    return { Kind::RadioButton, "ExportAllRecords", QRect(33, 46, 136, 20),
        QStringLiteral("Export all Records"), ExportControl::Selected };
}
ExportControl exportGroup()
{
    return { Kind::RadioButton, "ExportGroup", QRect(33, 78, 136, 20), QStringLiteral("Export Group") };
}
ExportControl groupPopUp(const SharedPlaces& at)
{
    return { Kind::PopupMenu, "GroupPopUp", QRect(181, 78, at.popupWidth, 20), QString(),
        ExportControl::Disabled };
}
ExportControl staticText1(const SharedPlaces& at)
{
    return { Kind::StaticText, "StaticText1", QRect(20, 14, at.captionWidth, 20),
        QStringLiteral("Select Address Range") };
}
ExportControl exportButton(const SharedPlaces& at)
{
    return { Kind::PushButton, "PushButton1", QRect(at.exportButton, QSize(69, 20)),
        QStringLiteral("Export") };
}
ExportControl closeButton(const SharedPlaces& at)
{
    return { Kind::PushButton, "PushButton2", QRect(at.closeButton, QSize(69, 20)), QStringLiteral("Close"),
        ExportControl::CancelButton };
}
ExportControl countField(const SharedPlaces& at)
{
    return { Kind::StaticText, "CountField", QRect(at.countField, QSize(156, 20)), QStringLiteral(" "),
        ExportControl::Bold | ExportControl::RightAligned };
}

QList<ExportControl> standardControls()
{
    const SharedPlaces& at = standardPlaces;
    return { exportAllRecords(), exportGroup(), groupPopUp(at), staticText1(at), exportButton(at),
        closeButton(at), countField(at) };
}

QList<ExportControl> plaxoControls()
{
    const SharedPlaces& at = plaxoPlaces;
    return { exportAllRecords(), exportGroup(), groupPopUp(at), staticText1(at), exportButton(at),
        closeButton(at), countField(at),
        { Kind::StaticText, "StaticText2", QRect(20, 113, 232, 20),
            QStringLiteral("Note: Import in plaxo as 'Outlook'"), ExportControl::Italic } };
}

QList<ExportControl> gmxControls()
{
    const SharedPlaces& at = gmxPlaces;
    return { exportAllRecords(), exportGroup(), groupPopUp(at), staticText1(at), exportButton(at),
        closeButton(at), { Kind::PopupMenu, "LocaleSettings", QRect(33, 142, 179, 20), QString() },
        { Kind::StaticText, "StaticText2", QRect(20, 110, 400, 20),
            QStringLiteral("Language (Column Headings)") },
        countField(at) };
}

template <class Exporter> std::unique_ptr<QuABExporter> make(const QString&)
{
    return std::make_unique<Exporter>();
}

std::unique_ptr<QuABExporter> makeGmx(const QString& language)
{
    return std::make_unique<QuABGMXExporter>(language);
}

const QString anyFile;
const QString worksheet = QStringLiteral("application/msexcel");

} // namespace

const QList<ExportTarget>& ExportTarget::all()
{
    using E = ExportEncoding;
    static const QList<ExportTarget> targets = {
        { Id::WebDe, "WebDeExportWindow", QStringLiteral("WEB.DE CSV Export"), { 441, 160 },
            standardControls(), QStringLiteral("WEB-DE.csv"), anyFile, E::WindowsLatin1,
            &make<QuABWebExporter>, false, true, false },
        { Id::Plaxo, "PlaxoExportWindow", QStringLiteral("Plaxo CSV Export"), { 440, 153 }, plaxoControls(),
            QStringLiteral("Plaxo.csv"), anyFile, E::Utf8, &make<QuABPlaxoExporter>, true, false, true },
        { Id::Csv, "CSVExportWindow", QStringLiteral("CSV Export"), { 441, 160 }, standardControls(),
            QStringLiteral("Generic-CSV-Export %1.xls"), worksheet, E::WindowsLatin1, &make<QuCSVExporter>,
            false, true, false },
        { Id::Gmx, "GMXExportWindow", QStringLiteral("GMX CSV Export"), { 440, 212 }, gmxControls(),
            QStringLiteral("GMX %1.csv"), anyFile, E::WindowsLatin1, &makeGmx, true, true, true },
        { Id::Excel, "ExcelExportWindow", QStringLiteral("Excel Export"), { 441, 160 }, standardControls(),
            QStringLiteral("AB-Export %1.xls"), worksheet, std::nullopt, nullptr, false, true, false },
        // The file is comma-separated: a ".tsv" name would make spreadsheet programs split it on tabs.
        { Id::Yahoo, "YahooExportWindow", QStringLiteral("Yahoo-Mail TSV Export"), { 441, 160 },
            standardControls(), QStringLiteral("Yahoo-Mail %1.csv"), anyFile, E::WindowsLatin1,
            &make<QuABYahooExporter>, false, true, false },
    };
    return targets;
}

const ExportTarget& ExportTarget::get(Id id)
{
    const QList<ExportTarget>& targets = all();
    return *std::find_if(targets.begin(), targets.end(), [id](const ExportTarget& t) { return t.id == id; });
}
