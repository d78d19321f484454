#pragma once

#include "addressbook/Contact.h"

#include <QList>

/// Contacts that exercise every export column and rule.
namespace ExportFixtures {

/// Every field set; labels in mixed case, two entries for several labels, a multi-line note
/// with all three kinds of line end, quotes and commas, and characters outside Latin 1
/// (some in code page 1252, some not).
Contact fullContact();
/// No first or last name, a company and a Work e-mail.
Contact companyOnly();
/// No names and no company; a Work and an Other e-mail.
Contact workEmailOnly();
/// Nothing the layouts read but a Main phone.
Contact unnamed();
/// A first name and a company, no last name; a birthday in a card's basic form.
Contact firstNameOnly();

/// All of the above, in this order.
QList<Contact> all();

/// \a count contacts made from a fixed seed, each field empty or a few pieces of awkward
/// text: decomposed letters and ones that composition turns into two, lone and paired
/// surrogates, quotes and every kind of line end, letters code page 1252 lacks (in about one
/// contact of eight), and labels in mixed case, repeated or unknown.
QList<Contact> varied(int count);

} // namespace ExportFixtures
