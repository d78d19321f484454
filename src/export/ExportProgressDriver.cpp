/*
 * Forwards each call to the progress protocol and reports the same number as both the bar's value
 * and the processed count.
 */
#include "ExportProgressDriver.h"

#include "export/ExportProgressProtocol.h"

namespace ExportProgressDriver {

void start(ExportProgressProtocol& progress, qsizetype contactCount)
{
    progress.Show();
    progress.SetMaximum(int(contactCount));
    progress.SetValue(0);
    progress.SetSucessCount(0);
}

bool canceledAt(ExportProgressProtocol& progress, qsizetype index)
{
    // Index 0 passes this test, so Cancel is checked before any contact is handled.
    if (index % CheckInterval != 0)
        return false;
    progress.SetValue(int(index));
    progress.SetSucessCount(int(index));
    return progress.IsCanceled();
}

} // namespace ExportProgressDriver
