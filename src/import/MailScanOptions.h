#pragma once

/// Which address header lines a mail folder scan reads; a snapshot of the import settings
/// "scanFrom", "scanTo", "scanCC" and "scanOther" taken when the scan starts.
struct MailScanOptions
{
    bool scanFrom = false;
    bool scanTo = false;
    bool scanCC = false;
    /// Bcc, Errors-to and Reply-to.
    bool scanOther = false;

    friend bool operator==(const MailScanOptions&, const MailScanOptions&) = default;
};
