#pragma once

#include "base/QuStringList.h"
#include "import/SourceTestOutcome.h"
#include "import/textfile/DelimitedTextOptions.h"

#include <QList>
#include <QString>
#include <QStringView>

class SourceTestReporter;

/// The test of a delimited text file: reads it whole into records, takes the headings,
/// warns about results that suggest a wrong encoding or separator, and sums up.
/// Runs on the engine's worker thread; the engine takes the outcome over.
class DelimitedTextSource
{
public:
    /// Reads the file in the options' encoding. A file that can't be read gives the summary
    /// "Can't read input file." and no records, so the engine keeps nothing stale. The
    /// progress is always closed. Canceled (checked once per line): an outcome marked so.
    static SourceTestOutcome TestInFileUsingSimpleFile(
        const QString& path, const DelimitedTextOptions& options, SourceTestReporter& reporter);

    /// The record that starts the text: its first line, and the lines after it that a quoted
    /// value takes in. A blank line is an empty record that is not ticked; null when the
    /// line could not be parsed.
    static QuStringListRef ParseOneLine(QStringView text, const DelimitedTextOptions& options);

    /// Makes the headings agree with the HeaderSkip setting: when it is set and there is a record and no
    /// heading yet, the first record becomes the headings; when it is not set, headings
    /// held go back in front of the records.
    static void HandleHeadings(QList<QuStringListRef>& records, QuStringListRef& header, bool headerSkip);
};
