#pragma once

#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>

#include <sys/random.h>

/// Random (version 4) UUIDs in upper case, their bytes drawn from the kernel's generator a few
/// thousand at a time: an import that adds a hundred thousand contacts would otherwise wait on
/// the generator once for each.
class UidSource
{
public:
    QString next()
    {
        if (m_used + UuidBytes > m_bytes.size())
            refill();
        uchar* bytes = m_bytes.data() + m_used;
        m_used += UuidBytes;
        bytes[6] = uchar((bytes[6] & 0x0F) | 0x40); // version 4: random
        bytes[8] = uchar((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
        static constexpr char16_t digits[] = u"0123456789ABCDEF";
        QString uid(36, Qt::Uninitialized);
        QChar* out = uid.data();
        for (size_t i = 0; i < UuidBytes; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *out++ = u'-';
            *out++ = digits[bytes[i] >> 4];
            *out++ = digits[bytes[i] & 0x0F];
        }
        return uid;
    }

private:
    static constexpr size_t UuidBytes = 16;

    void refill()
    {
        size_t filled = 0;
        while (filled < m_bytes.size()) {
            const ssize_t got = ::getrandom(m_bytes.data() + filled, m_bytes.size() - filled, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += size_t(got);
        }
        // Without the kernel's generator, Qt's system one fills the rest.
        std::generate(m_bytes.begin() + filled, m_bytes.end(),
            [] { return uchar(QRandomGenerator::system()->generate()); });
        m_used = 0;
    }

    std::array<uchar, 4096> m_bytes {};
    size_t m_used = m_bytes.size();
};
