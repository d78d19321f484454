#pragma once

#include <QString>

/// Takes one trimmed address item apart into a display name and the bare address:
/// "\"Ann Smith\" <ann@example.org>", "Doe,Jon <jon@example.org>",
/// "<dan@example.org> (Dan Jones)", "eve@example.org (Lee, Eve)" and the like.
class AddressItemParser
{
public:
    struct Parts
    {
        QString firstName;
        QString lastName;
        QString fullName;
        /// Always the bare address: no display name, comment or angle brackets.
        QString address;
    };

    /// Names and addresses cut from an item never hold more than this many characters.
    static constexpr qsizetype MaxPartLength = 20000;

    static Parts parse(const QString& item);
};
