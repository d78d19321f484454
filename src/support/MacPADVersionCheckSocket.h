#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

/// The update check's worker: fetches the version-description file with one asynchronous
/// HTTP GET, reads it, compares its version with the installed one and reports through
/// Finished. Lives on the GUI thread; nothing blocks.
///
/// Outcomes (status, message):
///   0 "No new version", 5 "New version found";
///   1 "URL was not given", "Current version was not given" (raised inside CheckVersion);
///   2 "Socket error <code>: <reason>" (no HTTP answer: refused, closed, timed out; the code
///     is the QNetworkReply::NetworkError, the reason a short text of it);
///   3 "404 error returned from server", "File was not valid XML";
///   4 the version value could not be found (see VersionFileReader).
/// Every check started ends in exactly one Finished, unless a newer CheckVersion replaced it
/// or the socket was destroyed first.
class MacPADVersionCheckSocket : public QObject
{
    Q_OBJECT

public:
    /// More than this is not read; the first part is taken as the page.
    static constexpr qsizetype MaximumBodySize = 1024 * 1024;
    static constexpr std::chrono::milliseconds DefaultTimeout { 30000 };

    explicit MacPADVersionCheckSocket(QObject* parent = nullptr);
    ~MacPADVersionCheckSocket() override;

    /// Starts a check and returns at once. A check still under way is dropped without an
    /// outcome. The newest version, the release notes and the message are emptied now; the
    /// product page and the download addresses keep the last read file's until the next one.
    void CheckVersion(const QString& url, const QString& currentVersion);

    QString ErrorMessage() const { return m_errorMessage; }
    QString NewVersion() const { return m_newVersion; }
    QString ReleaseNotes() const { return m_releaseNotes; }
    QString ProductPageURL() const { return m_productPageURL; }
    /// The download address at the 0-based index, or an empty string.
    QString DownloadURL(int index) const;
    int DownloadURLCount() const { return int(m_downloadURLs.size()); }

    /// How long a check may take in all before it ends with a socket error.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    /// Whether a request is under way.
    bool isRunning() const { return !m_reply.isNull(); }

signals:
    void Finished(int status);

private:
    void readBody();
    void replyFinished();
    void timedOut();
    void PageReceived(int httpStatus, const QByteArray& content);
    void Error(int code);
    void returnError(int status, const QString& message);
    /// Drops the request under way, if any, without an outcome.
    void Close();

    QString m_newVersion;
    QString m_currentVersion;
    QString m_releaseNotes;
    QString m_errorMessage;
    QString m_productPageURL;
    QStringList m_downloadURLs;

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer m_deadline;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};
