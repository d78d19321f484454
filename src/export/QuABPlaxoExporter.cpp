/*
 * Maps contacts onto the single English column table of the Plaxo address file. One static
 * ColumnLayout built from that table answers every lookup. The constructor copies the table's
 * headings into fieldNames in table order.
 */
#include "export/QuABPlaxoExporter.h"

#include "export/ColumnLayout.h"
#include "export/ContactLookups.h"

namespace {

using Rule = ContactValueRule;
using Kind = ContactValueRule::Kind;
namespace Part = ContactLookups::AddressPartCode;

// Order here is the file's column order. "Home Phone", "Home Phone 2" and "ISDN" all use the Home
// phone rule, so one number can appear in three columns. Only the first street line of each
// address is filled, and the Other address columns are all Rule::empty().
constexpr LayoutColumn Columns[] = {
    { u"Title", Rule::of(Kind::Title) },
    { u"First Name", Rule::of(Kind::FirstName) },
    { u"Middle Name", Rule::of(Kind::MiddleName) },
    { u"Last Name", Rule::of(Kind::LastNameWithFallback) },
    { u"Suffix", Rule::empty() },
    { u"E-mail Address", Rule::email(u"Home") },
    { u"E-mail 2 Address", Rule::email(u"Work") },
    { u"E-mail 3 Address", Rule::empty() },
    { u"Business Street", Rule::address(u"Work", Part::StreetAddress) },
    { u"Business Street 2", Rule::empty() },
    { u"Business Street 3", Rule::empty() },
    { u"Business City", Rule::address(u"Work", Part::City) },
    { u"Business State", Rule::address(u"Work", Part::State) },
    { u"Business Postal Code", Rule::address(u"Work", Part::Zip) },
    { u"Business Country", Rule::address(u"Work", Part::Country) },
    { u"Home Street", Rule::address(u"Home", Part::StreetAddress) },
    { u"Home Street 2", Rule::empty() },
    { u"Home Street 3", Rule::empty() },
    { u"Home City", Rule::address(u"Home", Part::City) },
    { u"Home State", Rule::address(u"Home", Part::State) },
    { u"Home Postal Code", Rule::address(u"Home", Part::Zip) },
    { u"Home Country", Rule::address(u"Home", Part::Country) },
    { u"Other Street", Rule::empty() },
    { u"Other Street 2", Rule::empty() },
    { u"Other Street 3", Rule::empty() },
    { u"Other City", Rule::empty() },
    { u"Other State", Rule::empty() },
    { u"Other Postal Code", Rule::empty() },
    { u"Other Country", Rule::empty() },
    { u"Company", Rule::of(Kind::CompanyName) },
    { u"Department", Rule::of(Kind::Department) },
    { u"Job Title", Rule::of(Kind::JobTitle) },
    { u"Assistant's Phone", Rule::empty() },
    { u"Business Fax", Rule::phone(u"Work Fax") },
    { u"Business Phone", Rule::phone(u"Work") },
    { u"Business Phone 2", Rule::empty() },
    { u"Callback", Rule::empty() },
    { u"Car Phone", Rule::empty() },
    { u"Company Main Phone", Rule::empty() },
    { u"Home Fax", Rule::phone(u"Home Fax") },
    { u"Home Phone", Rule::phone(u"Home") },
    { u"Home Phone 2", Rule::phone(u"Home") },
    { u"ISDN", Rule::phone(u"Home") },
    { u"Mobile Phone", Rule::phone(u"Mobile") },
    { u"Other Fax", Rule::empty() },
    { u"Other Phone", Rule::empty() },
    { u"Pager", Rule::phone(u"Pager") },
    { u"Primary Phone", Rule::empty() },
    { u"Radio Phone", Rule::empty() },
    { u"TTY/TDD Phone", Rule::empty() },
    { u"Telex", Rule::empty() },
    { u"Assistant's Name", Rule::empty() },
    { u"Birthday", Rule::of(Kind::Birthday) },
    { u"Manager's Name", Rule::empty() },
    { u"Notes", Rule::of(Kind::Note) },
    { u"Other Address PO Box", Rule::empty() },
    { u"Spouse", Rule::empty() },
    { u"Web Page", Rule::of(Kind::HomePage) },
    { u"Personal Web Page", Rule::empty() },
};

// Built once on the first call and shared by every Plaxo exporter and thread until the program
// ends.
const ColumnLayout& layout()
{
    static const ColumnLayout instance { Columns };
    return instance;
}

} // namespace

QuABPlaxoExporter::QuABPlaxoExporter()
{
    // No language choice here: every Plaxo exporter writes the same headings.
    fieldNames = ColumnLayout::headings(Columns);
}

QString QuABPlaxoExporter::GetValueForName(const Contact* contact, const QString& name) const
{
    return layout().value(contact, name);
}

// The pointer refers to the static layout, so it stays valid after the exporter is gone.
const ColumnLayout* QuABPlaxoExporter::columnLayout() const
{
    return &layout();
}
