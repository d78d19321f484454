/*
 * Runs a loopback test server on a port the system picks, and answers each request according to
 * the mode last set by answer, answerRaw, closeWithoutAnswer or stayQuiet. accept counts every
 * incoming connection and hooks each socket's readyRead to serve. serve gathers bytes until a
 * blank line ends the request head, records that head once, and then writes the stored answer,
 * aborts the connection, or does nothing. The mode and answer are read only when a head completes,
 * so a test may change them between requests. lastHeader searches the most recently recorded head.
 */
#include "CannedHttpServer.h"

#include <QTcpSocket>

CannedHttpServer::CannedHttpServer()
{
    // Port 0 lets the system choose a free port, which url() later reads back with serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &CannedHttpServer::accept);
}

void CannedHttpServer::answer(
    int status, const QByteArray& reason, const QByteArray& body, const QByteArray& contentType)
{
    // For example, answer(404, "Not Found", body) gives the status line HTTP/1.1 404 Not Found,
    // followed by the headers below and the body.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    // The length counts the bytes of the body only, so the client knows where the answer ends.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    answerRaw(head + body);
}

void CannedHttpServer::answerRaw(const QByteArray& bytes)
{
    // Only requests whose head completes after this call get the new answer; requests already
    // served keep what they got.
    m_mode = Mode::Answer;
    m_answer = bytes;
}

void CannedHttpServer::closeWithoutAnswer()
{
    m_mode = Mode::Close;
}

void CannedHttpServer::stayQuiet()
{
    m_mode = Mode::Quiet;
}

QString CannedHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/downloads/Contaflux.plist").arg(m_server.serverPort());
}

QString CannedHttpServer::refusedUrl()
{
    // A port that was free a moment ago; nothing listens there any more.
    QTcpServer probe;
    // Listening on port 0 is how a free port is found; closing the probe leaves that port with no
    // listener.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/downloads/Contaflux.plist").arg(port);
}

QByteArray CannedHttpServer::lastHeader(const QByteArray& name) const
{
    if (m_heads.isEmpty())
        return QByteArray();
    // Splitting on newline alone leaves a carriage return on each line, which trimmed() below
    // removes from both name and value.
    const QList<QByteArray> lines = m_heads.last().split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or with a colon at position 0, is not a header; names compare
        // case-insensitively, so "user-agent" matches "User-Agent".
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

void CannedHttpServer::accept()
{
    // A single newConnection signal can stand for several waiting connections, so the loop drains
    // them all.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
    }
}

void CannedHttpServer::serve(QTcpSocket* socket)
{
    // A request may arrive over several readyRead calls, so the bytes so far are kept in a
    // property on the socket and extended each time.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    // Once a socket has been served, further bytes are still stored but trigger nothing more.
    if (end < 0 || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    // Only the head is kept; any body after the blank line is dropped.
    m_heads.append(request.left(end));
    switch (m_mode) {
    case Mode::Answer:
        socket->write(m_answer);
        socket->disconnectFromHost(); // after the answer is written
        break;
    case Mode::Close:
        // abort drops the connection without sending a byte, which the client sees as closed by
        // the server.
        socket->abort();
        socket->deleteLater();
        break;
    case Mode::Quiet:
        // The socket stays open with no reply, so only the client's own time-out ends the check.
        break;
    }
}
