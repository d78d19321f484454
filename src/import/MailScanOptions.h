#pragma once

#include <QString>
#include <QVariantHash>

/// Which address header lines a mail folder scan reads; a snapshot of the import settings
/// "scanFrom", "scanTo", "scanCC" and "scanOther" taken when the scan starts.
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
        return { settings.value(QStringLiteral("scanFrom")).toBool(),
            settings.value(QStringLiteral("scanTo")).toBool(),
            settings.value(QStringLiteral("scanCC")).toBool(),
            settings.value(QStringLiteral("scanOther")).toBool() };
    }

    friend bool operator==(const MailScanOptions&, const MailScanOptions&) = default;
};
