#pragma once

#include "export/ColumnLayout.h"

#include <span>

/// The 34 columns of the Excel export, with English headings, in worksheet order.
class ExcelColumnLayout
{
public:
    static std::span<const LayoutColumn> columns();
    /// Finds a column's rule by heading, without regard to case.
    static const ColumnLayout& layout();
};
