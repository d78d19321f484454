#pragma once

#include "export/ExportEncoding.h"
#include "widgets/LaidOutBuilder.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QuABExporter;

/// One export target: everything by which the six export windows differ. The windows are
/// one class (ExportWindow) driven by these rows.
struct ExportTarget
{
    enum class Id { WebDe, Plaxo, Csv, Gmx, Excel, Yahoo };

    Id id;
    const char* className; // the window's object name
    QString title;
    QSize size;
    /// Every control, in creation order.
    QList<LaidOut::Control> controls;
    /// The proposed file name; "%1" stands for the date of the Export press (YYYY-MM-DD).
    QString fileName;
    /// The file type the save dialog offers; empty for any file.
    QString fileTypeName;
    /// The text layouts' encoding; none for the Excel worksheet.
    std::optional<ExportEncoding> encoding;
    /// Makes the text layout's exporter, with the language tag of the window's language
    /// pop-up where it has one; nullptr for the Excel worksheet.
    std::unique_ptr<QuABExporter> (*makeExporter)(const QString& language);
    /// True: a new exporter at each Export press. False: one exporter, made with the window.
    bool exporterPerExport;
    /// True: the range buttons and the group pop-up change only while the address book is
    /// reachable. False: the buttons follow each other always.
    bool rangeNeedsAddressBook;

    bool isExcel() const { return !encoding.has_value(); }

    static const ExportTarget& get(Id id);
    static const QList<ExportTarget>& all();
};
