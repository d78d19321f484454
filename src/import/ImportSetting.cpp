/*
 * Maps each ImportSetting to its settings-bag key through a table indexed by the enum's value; a
 * compile-time check keeps the table in step with the enum.
 */
#include "ImportSetting.h"

#include <iterator>

namespace {

struct KeyName
{
    ImportSetting setting;
    const char* key;
};

constexpr KeyName keyNames[] = {
    { ImportSetting::Encoding, "encoding" },
    { ImportSetting::Separator, "separator" },
    { ImportSetting::Enclosure, "enclosure" },
    { ImportSetting::TrimData, "trimData" },
    { ImportSetting::HeaderSkip, "headerSkip" },
    { ImportSetting::SkipDup, "skipDup" },
    { ImportSetting::ScanFrom, "scanFrom" },
    { ImportSetting::ScanTo, "scanTo" },
    { ImportSetting::ScanCC, "scanCC" },
    { ImportSetting::ScanOther, "scanOther" },
    { ImportSetting::ExGroup, "exGroup" },
    { ImportSetting::NewGroup, "newGroup" },
};

// Fails the build when a row is out of order or the row count differs from Count, so indexing by a
// setting's value always finds that setting's own row.
constexpr bool tableFollowsTheEnum()
{
    for (int i = 0; i < int(std::size(keyNames)); ++i) {
        if (int(keyNames[i].setting) != i)
            return false;
    }
    return std::size(keyNames) == std::size_t(ImportSetting::Count);
}
static_assert(tableFollowsTheEnum(), "one row per setting, in the enum's order");

} // namespace

QString importSettingKey(ImportSetting setting)
{
    return QString::fromLatin1(keyNames[int(setting)].key);
}
