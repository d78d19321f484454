/*
 * Returns the URL only when strict parsing succeeds, it has a host, and its scheme is http or
 * https.
 */
#include "WebAddress.h"

namespace WebAddress {

QUrl openable(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return QUrl();
    return url;
}

} // namespace WebAddress
