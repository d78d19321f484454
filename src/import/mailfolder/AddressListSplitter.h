#pragma once

#include <QStringList>
#include <QStringView>

/// Cuts the value of an address header ("Ann <ann@example.org>, \"Doe, Jon\" <jon@example.org>")
/// into its comma-separated address items, as written (neither trimmed nor decoded).
///
/// Commas inside quotes, parentheses and angle brackets do not split. An item that starts
/// with an ordinary character runs to the first comma a little behind the next at sign, so an
/// unquoted "Doe, Jon <jon@example.org>" stays one item, and so does a comment in parentheses
/// right behind the address. An opener that is never closed makes the rest of the value one
/// last item.
///
/// Every search only moves forward, so the work is linear in the value's length even for
/// values full of quotes.
class AddressListSplitter
{
public:
    static QStringList split(QStringView value);
};
