/*
 * Reads the delimited-text import options from a settings hash. Any key that is missing keeps the
 * default value; an empty encoding keeps the default encoding too.
 */
#include "DelimitedTextOptions.h"

DelimitedTextOptions DelimitedTextOptions::fromSettings(const QVariantHash& settings)
{
    DelimitedTextOptions options;
    auto intSetting = [&settings](const char* key, int fallback) {
        const auto it = settings.constFind(QLatin1String(key));
        return it == settings.constEnd() ? fallback : it->toInt();
    };
    const QString encoding = settings.value(QStringLiteral("encoding")).toString();
    if (!encoding.isEmpty())
        options.encoding = encoding;
    options.separator = intSetting("separator", options.separator);
    options.enclosure = intSetting("enclosure", options.enclosure);
    // These are on only for the exact value 1. A value that is not a number reads as 0 through
    // QVariant::toInt, so it is off.
    options.trimData = intSetting("trimData", 0) == 1;
    options.headerSkip = intSetting("headerSkip", 0) == 1;
    return options;
}
