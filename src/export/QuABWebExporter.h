#pragma once

#include "export/QuABExporter.h"

/// The address file of the WEB.DE web mail service: 32 German columns.
class QuABWebExporter : public QuABExporter
{
public:
    QuABWebExporter();

    QString GetValueForName(const Contact* contact, const QString& name) const override;

protected:
    const ColumnLayout* columnLayout() const override;
};
