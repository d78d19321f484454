#include "ImportJob.h"

#include "addressbook/AddressBook.h"
#include "import/ImportJobReporter.h"

QList<bool> ImportJobInput::selectionOf(const RecordSet& records)
{
    QList<bool> flags;
    flags.reserve(records.records.size());
    for (const QuStringListRef& record : records.records)
        flags.append(record && record->IsSelected());
    return flags;
}

ImportJob::ImportJob(AddressBook* addressBook, ImportJobReporter& reporter)
    : m_book(addressBook)
    , m_reporter(reporter)
{ }

ImportJobResult ImportJob::run(const ImportJobInput& input)
{
    Q_UNUSED(input);
    return {};
}
