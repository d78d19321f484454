#pragma once

#include "export/QuABExporter.h"

/// The address file of the Yahoo Mail service: 82 English columns.
class QuABYahooExporter : public QuABExporter
{
public:
    QuABYahooExporter();

    QString GetValueForName(const Contact* contact, const QString& name) const override;

protected:
    const ColumnLayout* columnLayout() const override;
};
