#pragma once

#include <QString>

/// The settings of an import, as the engine's settings bag (QuABImporter::SetProperty) keeps
/// them. The window writes them; the jobs read them from their snapshot of the bag.
enum class ImportSetting {
    Encoding, // text: the text file's encoding name
    Separator, // integer: the separator pop-up's row
    Enclosure, // integer: the enclosing pop-up's row
    TrimData, // integer: 1 trims white space around each value
    HeaderSkip, // integer: 1 takes the first record as headings
    SkipDup, // integer: a DuplicateChecker::Mode
    ScanFrom, // boolean: mail folders read the From lines
    ScanTo, // boolean: ... the To lines
    ScanCC, // boolean: ... the Cc lines
    ScanOther, // boolean: ... the Bcc, Errors-to and Reply-to lines
    ExGroup, // text: the existing group's UID the contacts are filed into
    NewGroup, // text: the name of a group to create for them
    Count
};

/// The key the setting is stored under in the settings bag.
QString importSettingKey(ImportSetting setting);
