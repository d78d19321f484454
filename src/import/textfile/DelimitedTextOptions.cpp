/*
 * Builds the read options from the engine's settings bag, starting from the struct's defaults and
 * replacing each one only when its key is present.
 */
#include "DelimitedTextOptions.h"

#include "import/ImportSetting.h"

DelimitedTextOptions DelimitedTextOptions::fromSettings(const QVariantHash& settings)
{
    DelimitedTextOptions options;
    auto intSetting = [&settings](ImportSetting setting, int fallback) {
        const auto it = settings.constFind(importSettingKey(setting));
        return it == settings.constEnd() ? fallback : it->toInt();
    };
    // An absent or empty Encoding keeps the default encoding name.
    const QString encoding = settings.value(importSettingKey(ImportSetting::Encoding)).toString();
    if (!encoding.isEmpty())
        options.encoding = encoding;
    options.separator = intSetting(ImportSetting::Separator, options.separator);
    options.enclosure = intSetting(ImportSetting::Enclosure, options.enclosure);
    // TrimData and HeaderSkip are on only for the integer 1; an absent key or any other value
    // turns them off.
    options.trimData = intSetting(ImportSetting::TrimData, 0) == 1;
    options.headerSkip = intSetting(ImportSetting::HeaderSkip, 0) == 1;
    return options;
}
