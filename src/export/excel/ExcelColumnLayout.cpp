/*
 * Holds the fixed, ordered table of worksheet columns, each pairing an English heading with the
 * rule that derives that cell from a contact. columns() hands out the table as it is, and layout()
 * wraps the same table once in a ColumnLayout for lookups by heading.
 */
#include "export/excel/ExcelColumnLayout.h"

#include "export/ContactLookups.h"

namespace {

using Rule = ContactValueRule;
using Kind = ContactValueRule::Kind;
namespace Part = ContactLookups::AddressPartCode;

// Entry order is the column order of the sheet. The "Other" address columns and Fax Other have
// empty rules, so they always stay blank but keep the columns after them in place.
constexpr LayoutColumn Columns[] = {
    { u"Title", Rule::of(Kind::Title) },
    { u"First Name", Rule::of(Kind::FirstName) },
    { u"Middle Name", Rule::of(Kind::MiddleName) },
    { u"Last Name", Rule::of(Kind::LastNameOrCompany) },
    { u"Nickname", Rule::of(Kind::Nickname) },
    { u"Maidenname", Rule::of(Kind::MaidenName) },
    { u"Company", Rule::of(Kind::CompanyName) },
    { u"Department", Rule::of(Kind::Department) },
    { u"Position", Rule::of(Kind::JobTitle) },
    { u"Street Office", Rule::address(u"Work", Part::StreetAddress) },
    { u"City Office", Rule::address(u"Work", Part::City) },
    { u"ZIP Office", Rule::address(u"Work", Part::Zip) },
    { u"Country Office", Rule::address(u"Work", Part::Country) },
    { u"Street Home", Rule::address(u"Home", Part::StreetAddress) },
    { u"City Home", Rule::address(u"Home", Part::City) },
    { u"ZIP Home", Rule::address(u"Home", Part::Zip) },
    { u"Country Home", Rule::address(u"Home", Part::Country) },
    { u"Street Other 1", Rule::empty() },
    { u"Street Other 2", Rule::empty() },
    { u"Street Other 3", Rule::empty() },
    { u"City Other", Rule::empty() },
    { u"ZIP Other", Rule::empty() },
    { u"Country Other", Rule::empty() },
    { u"Fax Office", Rule::phone(u"Work Fax") },
    { u"Phone Office", Rule::phone(u"Work") },
    { u"Fax Home", Rule::phone(u"Home Fax") },
    { u"Phone Home", Rule::phone(u"Home") },
    { u"Mobile", Rule::phone(u"Mobile") },
    { u"Fax Other", Rule::empty() },
    { u"Phone Other", Rule::phone(u"Other") },
    { u"Email", Rule::of(Kind::HomeOrWorkEmail) },
    { u"Born", Rule::of(Kind::Birthday) },
    { u"Notes", Rule::of(Kind::NoteOnOneLine) },
    { u"Homepage", Rule::of(Kind::HomePage) },
};

} // namespace

std::span<const LayoutColumn> ExcelColumnLayout::columns()
{
    return Columns;
}

const ColumnLayout& ExcelColumnLayout::layout()
{
    // Built on the first call and shared by every later caller; C++ makes that first
    // initialization happen once even under concurrent calls.
    static const ColumnLayout instance { Columns };
    return instance;
}
