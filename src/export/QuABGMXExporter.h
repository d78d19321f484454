#pragma once

#include "export/QuABExporter.h"

/// The address file of the GMX web mail service, with German or English column headings.
class QuABGMXExporter : public QuABExporter
{
public:
    /// "DE" or "EN" (either letter case) chooses the headings; any other code gives an
    /// exporter without columns.
    explicit QuABGMXExporter(const QString& languageCode);

    /// Answers the German and the English heading of every column, whichever language the
    /// exporter writes.
    QString GetValueForName(const Contact* contact, const QString& name) const override;

protected:
    const ColumnLayout* columnLayout() const override;
};
