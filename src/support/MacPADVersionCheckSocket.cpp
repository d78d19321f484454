#include "MacPADVersionCheckSocket.h"

#include "VersionComparison.h"
#include "VersionFileReader.h"
#include "base/AppVersion.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// Errors of the network layer: the connection failed or broke off, so whatever status line
// came first, the answer is not whole. Qt reports an HTTP error status (400, 404, 500 ...) with
// codes of other ranges; such an answer arrived and is read like any other page.
bool transferBrokeOff(QNetworkReply::NetworkError error)
{
    return error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownNetworkError;
}

struct NetworkErrorReason
{
    QNetworkReply::NetworkError code;
    const char* reason;
};

// What a user reads after "Socket error N": a short reason for each error the network layer
// gives when no answer arrived.
constexpr NetworkErrorReason NetworkErrorReasons[] = {
    { QNetworkReply::ConnectionRefusedError, "Connection refused" },
    { QNetworkReply::RemoteHostClosedError, "Connection closed by the server" },
    { QNetworkReply::HostNotFoundError, "Host not found" },
    { QNetworkReply::TimeoutError, "Timed out" },
    { QNetworkReply::OperationCanceledError, "Canceled" },
    { QNetworkReply::SslHandshakeFailedError, "Secure connection failed" },
    { QNetworkReply::TemporaryNetworkFailureError, "Network unavailable" },
    { QNetworkReply::NetworkSessionFailedError, "Network unavailable" },
    { QNetworkReply::BackgroundRequestNotAllowedError, "Network unavailable" },
    { QNetworkReply::TooManyRedirectsError, "Too many redirects" },
    { QNetworkReply::InsecureRedirectError, "Redirected to an insecure address" },
    { QNetworkReply::UnknownNetworkError, "Unknown network error" },
    { QNetworkReply::ProxyConnectionRefusedError, "Proxy refused the connection" },
    { QNetworkReply::ProxyConnectionClosedError, "Connection closed by the proxy" },
    { QNetworkReply::ProxyNotFoundError, "Proxy not found" },
    { QNetworkReply::ProxyTimeoutError, "Proxy timed out" },
    { QNetworkReply::ProxyAuthenticationRequiredError, "Proxy needs a login" },
    { QNetworkReply::UnknownProxyError, "Unknown proxy error" },
};

QString socketErrorText(int code)
{
    QString text = QStringLiteral("Socket error ") + QString::number(code);
    for (const NetworkErrorReason& entry : NetworkErrorReasons) {
        if (entry.code == code)
            return text + QStringLiteral(": ") + QLatin1String(entry.reason);
    }
    return text;
}

} // namespace

MacPADVersionCheckSocket::MacPADVersionCheckSocket(QObject* parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &MacPADVersionCheckSocket::timedOut);
}

MacPADVersionCheckSocket::~MacPADVersionCheckSocket()
{
    Close();
}

void MacPADVersionCheckSocket::CheckVersion(const QString& url, const QString& currentVersion)
{
    Close();
    m_currentVersion = currentVersion.toLower();
    m_newVersion.clear();
    m_releaseNotes.clear();
    m_errorMessage.clear();
    if (url.isEmpty()) {
        returnError(1, QStringLiteral("URL was not given"));
        return;
    }
    if (currentVersion.isEmpty()) {
        returnError(1, QStringLiteral("Current version was not given"));
        return;
    }

    // Made at the first check, so that nothing touches the network before the user asks.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request { QUrl(url) };
    // The request says which program asks and nothing about the machine: Qt would otherwise
    // send the system's languages.
    request.setHeader(
        QNetworkRequest::UserAgentHeader, QStringLiteral("Contaflux/") + AppVersion::ShortVersion());
    request.setRawHeader("Accept-Language", "en");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);

    m_body.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &MacPADVersionCheckSocket::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &MacPADVersionCheckSocket::replyFinished);
    m_deadline.start(m_timeout);
}

QString MacPADVersionCheckSocket::DownloadURL(int index) const
{
    if (index < 0 || index >= m_downloadURLs.size())
        return QString();
    return m_downloadURLs[index];
}

void MacPADVersionCheckSocket::readBody()
{
    if (!m_reply)
        return;
    m_body += m_reply->read(MaximumBodySize + 1 - m_body.size());
    if (m_body.size() <= MaximumBodySize)
        return;
    // A version file is a few kilobytes; whatever a server sends beyond the cap is not read.
    m_body.truncate(MaximumBodySize);
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray content = m_body;
    Close();
    PageReceived(status.toInt(), content);
}

void MacPADVersionCheckSocket::replyFinished()
{
    if (!m_reply)
        return;
    readBody();
    if (!m_reply)
        return; // the cap ended the check
    const QNetworkReply::NetworkError error = m_reply->error();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray content = m_body;
    Close();
    // The HTTP status comes first; without one, or when the transfer itself broke off, no
    // page arrived at all.
    if (status.isValid() && status.toInt() == 404)
        PageReceived(404, content);
    else if (status.isValid() && !transferBrokeOff(error))
        PageReceived(status.toInt(), content);
    else
        Error(error == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError : error);
}

void MacPADVersionCheckSocket::timedOut()
{
    if (!m_reply)
        return;
    Close();
    Error(QNetworkReply::TimeoutError);
}

void MacPADVersionCheckSocket::PageReceived(int httpStatus, const QByteArray& content)
{
    if (httpStatus == 404) {
        returnError(3, QStringLiteral("404 error returned from server"));
        return;
    }
    const VersionFileReadResult read = VersionFileReader::read(content);
    if (!read.ok()) {
        returnError(read.status, read.message);
        return;
    }
    m_newVersion = read.file.newVersion;
    m_releaseNotes = read.file.releaseNotes;
    m_productPageURL = read.file.productPageURL;
    m_downloadURLs = read.file.downloadURLs;
    if (VersionComparison::compareVersion(m_newVersion, m_currentVersion))
        returnError(5, QStringLiteral("New version found"));
    else
        returnError(0, QStringLiteral("No new version"));
}

void MacPADVersionCheckSocket::Error(int code)
{
    returnError(2, socketErrorText(code));
}

void MacPADVersionCheckSocket::returnError(int status, const QString& message)
{
    m_errorMessage = message;
    Close();
    emit Finished(status);
}

void MacPADVersionCheckSocket::Close()
{
    m_deadline.stop();
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnect first: abort() reports synchronously, and a dropped request has no outcome.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
