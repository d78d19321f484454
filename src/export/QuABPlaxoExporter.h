#pragma once

#include "export/QuABExporter.h"

/// The address file that the Plaxo service imports (as "Outlook"): 59 English columns.
class QuABPlaxoExporter : public QuABExporter
{
public:
    QuABPlaxoExporter();

    QString GetValueForName(const Contact* contact, const QString& name) const override;

protected:
    const ColumnLayout* columnLayout() const override;
};
