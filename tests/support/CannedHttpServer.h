#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

/// An HTTP server on loopback, on a free port, that gives every request the same canned
/// answer: a status with a body, raw bytes, a closed connection, or silence.
class CannedHttpServer : public QObject
{
    Q_OBJECT

public:
    CannedHttpServer();

    /// Answers with the HTTP status, its reason phrase and the body.
    void answer(int status, const QByteArray& reason, const QByteArray& body,
        const QByteArray& contentType = "application/xml");
    /// Sends these bytes as they stand, then closes.
    void answerRaw(const QByteArray& bytes);
    /// Reads the request and closes the connection without a word.
    void closeWithoutAnswer();
    /// Reads the request and never answers.
    void stayQuiet();

    /// The address of the version file on this server.
    QString url() const;
    /// An address on loopback where nothing listens.
    static QString refusedUrl();

    int connectionCount() const { return m_connections; }
    /// The head (request line and header lines) of every request received.
    const QList<QByteArray>& requestHeads() const { return m_heads; }
    /// The value of the header in the last request, or a null array when it was not sent.
    QByteArray lastHeader(const QByteArray& name) const;

private:
    enum class Mode { Answer, Close, Quiet };

    void accept();
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    Mode m_mode = Mode::Answer;
    QByteArray m_answer;
    int m_connections = 0;
    QList<QByteArray> m_heads;
};
