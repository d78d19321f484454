/*
 * Runs a scripted MySQL-protocol peer for one client on a thread that the constructor starts.
 * serve() accepts a single connection and then shuts the listener. serveClient() sends the
 * greeting and walks the script's login lists, reading one client packet for each list. It then
 * either records everything until the client leaves, or answers each statement as the script says.
 * Whatever the client sends is stored under m_mutex, so the accessors can be read while the thread
 * runs; the values are final only after join(), which the destructor also calls.
 */
#include "FakeMySqlServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char Quit = 1;
constexpr char Query = 3;

// Frames a payload with a three-byte little-endian length followed by the sequence byte; a 7-byte
// payload with sequence 2 gets the header 07 00 00 02.
QByteArray packet(quint8 sequence, const QByteArray& payload)
{
    QByteArray header(4, '\0');
    header[0] = char(payload.size() & 0xff);
    header[1] = char((payload.size() >> 8) & 0xff);
    header[2] = char((payload.size() >> 16) & 0xff);
    header[3] = char(sequence);
    return header + payload;
}

// Loops because recv may return fewer bytes than asked. It gives false when the peer closes (0) or
// fails (negative), and part of the buffer may already be filled.
bool readExactly(int socket, char* into, int size)
{
    for (int done = 0; done < size;) {
        const ssize_t got = ::recv(socket, into + done, size_t(size - done), 0);
        if (got <= 0)
            return false;
        done += int(got);
    }
    return true;
}

// An empty payload (length 0) succeeds with no further read; the file-request loop relies on this
// to see the end of a file.
bool readPacket(int socket, quint8& sequence, QByteArray& payload)
{
    unsigned char header[4];
    if (!readExactly(socket, reinterpret_cast<char*>(header), 4))
        return false;
    payload.resize(header[0] | header[1] << 8 | header[2] << 16);
    sequence = header[3];
    return readExactly(socket, payload.data(), int(payload.size()));
}

// MSG_NOSIGNAL keeps a write to a client that has gone from raising SIGPIPE and ending the test
// binary. The result is not checked, so a failed send shows up only when the next read fails.
void send(int socket, const QByteArray& bytes)
{
    ::send(socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

QByteArray greeting()
{
    // No TLS (0x800) among them: the link stays plain.
    const quint32 capabilities = 0x1 | 0x2 | 0x4 | 0x8 | 0x80 /* local files */ | 0x200 | 0x2000 | 0x8000
        | 0x10000 | 0x20000 | 0x80000;
    const QByteArray scramble = FakeMySqlServer::scramble();
    QByteArray greeting;
    greeting += char(10);
    greeting += QByteArray("5.7.0-fake", 11); // with its terminating zero
    greeting += QByteArray("\x07\x00\x00\x00", 4);
    // The 20-byte challenge is split: its first 8 bytes go here and its last 12 near the end, each
    // part followed by a zero byte.
    greeting += scramble.left(8) + '\0';
    greeting += char(capabilities & 0xff);
    greeting += char((capabilities >> 8) & 0xff);
    greeting += char(0x21); // utf8
    greeting += QByteArray("\x02\x00", 2);
    greeting += char((capabilities >> 16) & 0xff);
    greeting += char((capabilities >> 24) & 0xff);
    greeting += char(21);
    greeting += QByteArray(10, '\0');
    greeting += scramble.mid(8) + '\0';
    greeting += QByteArray("mysql_native_password", 22);
    return greeting;
}

// Renders a payload for the log as its size and hex bytes, for example "3 bytes: 01 02 03".
QString described(const QByteArray& payload)
{
    if (payload.isEmpty())
        return QStringLiteral("an empty packet");
    return QStringLiteral("%1 bytes: %2").arg(payload.size()).arg(QString::fromLatin1(payload.toHex(' ')));
}

} // namespace

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. If any step
// fails, m_port stays 0 and the thread still starts, and its accept then fails at once.
FakeMySqlServer::FakeMySqlServer(Script script)
    : m_script(std::move(script))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_listener, 1) == 0
        && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FakeMySqlServer::~FakeMySqlServer()
{
    join();
}

// Shutting the listener down wakes an accept() that is still waiting, so join() returns when no
// client ever came. Once a client is connected, join() waits until that client closes its side.
void FakeMySqlServer::join()
{
    if (!m_thread.joinable())
        return;
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

QByteArray FakeMySqlServer::scramble()
{
    return QByteArrayLiteral("abcdefghijklmnopqrst");
}

QByteArray FakeMySqlServer::ok()
{
    return QByteArray("\x00\x00\x00\x02\x00\x00\x00", 7);
}

// The layout is a marker byte, the code as two little-endian bytes, '#', exactly five bytes of
// state, then the text; state must have at least five characters.
QByteArray FakeMySqlServer::error(int code, const char* state, const char* text)
{
    return QByteArray("\xff") + char(code & 0xff) + char((code >> 8) & 0xff) + '#' + QByteArray(state, 5)
        + text;
}

QByteArray FakeMySqlServer::loginSwitch(const QByteArray& login, const QByteArray& challenge)
{
    return '\xfe' + login + '\0' + challenge + '\0';
}

void FakeMySqlServer::note(const QString& line)
{
    const std::lock_guard lock(m_mutex);
    m_log.append(line);
}

void FakeMySqlServer::serve()
{
    const int client = ::accept(m_listener, nullptr, nullptr);
    // One client only: a second attempt is refused at once rather than left waiting.
    ::shutdown(m_listener, SHUT_RDWR);
    if (client < 0)
        return;
    serveClient(client);
    ::close(client);
}

void FakeMySqlServer::serveClient(int client)
{
    quint8 sequence = 0;
    QByteArray payload;
    // The greeting always carries sequence 0. Each packet read sets sequence, and each reply uses
    // the number after it.
    send(client, packet(0, greeting()));
    note(QStringLiteral("sent the greeting (no TLS offered)"));

    bool accepted = false;
    // There is one reply list for each client packet. With the script {{loginSwitch(...)},
    // {ok()}}, the server reads the client's answer to the greeting and sends the switch. It then
    // reads the client's answer to the switch and sends OK.
    for (const QByteArrayList& replies : std::as_const(m_script.login)) {
        if (!readPacket(client, sequence, payload)) {
            note(QStringLiteral("the client went during the login"));
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            // Only the first login packet carries the capability flags, read as four little-endian
            // bytes; a shorter first packet leaves them at 0.
            if (m_loginPackets.isEmpty() && payload.size() >= 4) {
                m_capabilities = quint8(payload[0]) | quint8(payload[1]) << 8 | quint8(payload[2]) << 16
                    | quint32(quint8(payload[3])) << 24;
            }
            m_loginPackets.append(payload);
            m_log.append(QStringLiteral("login packet of %1 bytes").arg(payload.size()));
        }
        for (const QByteArray& reply : replies) {
            send(client, packet(++sequence, reply));
            note(QStringLiteral("sent %1").arg(described(reply)));
            // Only the last reply sent decides, and it counts as acceptance when it starts with a
            // zero byte. A list that ends in an error packet therefore leaves the login refused.
            accepted = reply.startsWith('\0');
        }
    }
    if (!accepted) {
        // The client's answer to the last request, if any, and whatever follows it.
        while (readPacket(client, sequence, payload)) {
            const std::lock_guard lock(m_mutex);
            m_afterLastRequest += payload;
            m_log.append(QStringLiteral("after the last request the client sent %1").arg(described(payload)));
        }
        note(QStringLiteral("the client closed the link; %1 bytes after the last request")
                 .arg(afterLastRequest().size()));
        return;
    }

    // After the login, the first byte of each packet names the command. An empty packet, Quit or a
    // closed link ends the session, and any command other than a query gets an error.
    while (readPacket(client, sequence, payload) && !payload.isEmpty() && payload.at(0) != Quit) {
        if (payload.at(0) != Query) {
            send(client, packet(1, error(1047, "08S01", "no")));
            continue;
        }
        // The statement's text is never looked at; every query gets the script's single kind of
        // answer.
        switch (m_script.statements) {
        case Statements::Refuse:
            send(client, packet(1, m_script.refusal));
            continue;
        case Statements::DropTheLink:
            note(QStringLiteral("dropped the link at a statement"));
            return;
        case Statements::AskForAFile:
            break;
        }
        {
            const std::lock_guard lock(m_mutex);
            ++m_fileRequests;
        }
        // The reply is numbered 1 because each command restarts the numbering at 0.
        send(client, packet(1, '\xfb' + m_script.fileName));
        // The client answers with the file's packets, then an empty one.
        quint8 last = 1;
        // last follows the client's numbering, so the closing OK continues it. If the link closes
        // before the empty packet, the OK goes to a peer that has left.
        while (readPacket(client, sequence, payload)) {
            last = sequence;
            if (payload.isEmpty())
                break;
            const std::lock_guard lock(m_mutex);
            m_fileBytes += payload;
        }
        send(client, packet(quint8(last + 1), ok()));
    }
}

quint32 FakeMySqlServer::clientCapabilities() const
{
    const std::lock_guard lock(m_mutex);
    return m_capabilities;
}

QByteArrayList FakeMySqlServer::loginPackets() const
{
    const std::lock_guard lock(m_mutex);
    return m_loginPackets;
}

QByteArray FakeMySqlServer::afterLastRequest() const
{
    const std::lock_guard lock(m_mutex);
    return m_afterLastRequest;
}

QByteArray FakeMySqlServer::fileBytesReceived() const
{
    const std::lock_guard lock(m_mutex);
    return m_fileBytes;
}

int FakeMySqlServer::fileRequests() const
{
    const std::lock_guard lock(m_mutex);
    return m_fileRequests;
}

QStringList FakeMySqlServer::log() const
{
    const std::lock_guard lock(m_mutex);
    return m_log;
}
