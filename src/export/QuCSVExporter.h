#pragma once

#include "export/QuABExporter.h"

/// A comma-separated contact file tied to no service: 31 English columns.
class QuCSVExporter : public QuABExporter
{
public:
    QuCSVExporter();

    QString GetValueForName(const Contact* contact, const QString& name) const override;

protected:
    const ColumnLayout* columnLayout() const override;
};
