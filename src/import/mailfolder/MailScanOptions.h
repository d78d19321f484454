#pragma once

#include "import/ImportSetting.h"

#include <QString>
#include <QVariantHash>

/// Which address header lines a mail folder scan reads; a snapshot of the import settings
/// ScanFrom, ScanTo, ScanCC and ScanOther taken when the scan starts.
struct MailScanOptions
{
    bool scanFrom = false;
    bool scanTo = false;
    bool scanCC = false;
    /// Bcc, Errors-to and Reply-to.
    bool scanOther = false;

    /// Reads the four keys from the engine's settings bag; an absent key is false.
    static MailScanOptions fromSettings(const QVariantHash& settings)
    {
        return { settings.value(importSettingKey(ImportSetting::ScanFrom)).toBool(),
            settings.value(importSettingKey(ImportSetting::ScanTo)).toBool(),
            settings.value(importSettingKey(ImportSetting::ScanCC)).toBool(),
            settings.value(importSettingKey(ImportSetting::ScanOther)).toBool() };
    }

    friend bool operator==(const MailScanOptions&, const MailScanOptions&) = default;
};
