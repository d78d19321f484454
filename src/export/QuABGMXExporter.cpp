/*
 * Maps contacts onto the columns of the GMX address file. There are two column tables, German and
 * English, and both feed one static ColumnLayout that answers every value lookup. The constructor
 * copies only the chosen table's headings into fieldNames, so the heading line and the column
 * order follow that language. GetValueForName and columnLayout always go to the shared layout.
 */
#include "export/QuABGMXExporter.h"

#include "export/ColumnLayout.h"
#include "export/ContactLookups.h"

namespace {

using Rule = ContactValueRule;
using Kind = ContactValueRule::Kind;
namespace Part = ContactLookups::AddressPartCode;

// Each entry pairs a heading with the rule that gives its text, in file column order. Entries with
// Rule::empty() keep their heading but map no contact field. The pager number goes under
// "Mobiltelefon 2". The first e-mail column takes the Home address and the second takes the Work
// address.
constexpr LayoutColumn GermanColumns[] = {
    { u"Anrede", Rule::of(Kind::Title) },
    { u"Vorname", Rule::of(Kind::FirstName) },
    { u"Nachname", Rule::of(Kind::LastNameWithFallback) },
    { u"Firma", Rule::of(Kind::CompanyName) },
    { u"Abteilung", Rule::of(Kind::Department) },
    { u"Position", Rule::of(Kind::JobTitle) },
    { u"Straße geschäftlich", Rule::address(u"Work", Part::StreetAddress) },
    { u"Ort geschäftlich", Rule::address(u"Work", Part::City) },
    { u"Postleitzahl geschäftlich", Rule::address(u"Work", Part::Zip) },
    { u"Land geschäftlich", Rule::address(u"Work", Part::Country) },
    { u"Straße privat", Rule::address(u"Home", Part::StreetAddress) },
    { u"Ort privat", Rule::address(u"Home", Part::City) },
    { u"Postleitzahl privat", Rule::address(u"Home", Part::Zip) },
    { u"Land privat", Rule::address(u"Home", Part::Country) },
    { u"Weitere Straße", Rule::empty() },
    { u"Weitere Straße 2", Rule::empty() },
    { u"Weitere Straße 3", Rule::empty() },
    { u"Weiterer Ort", Rule::empty() },
    { u"Weitere Postleitzahl", Rule::empty() },
    { u"Weiteres Land", Rule::empty() },
    { u"Fax geschäftlich", Rule::phone(u"Work Fax") },
    { u"Telefon geschäftlich", Rule::phone(u"Work") },
    { u"Fax privat", Rule::phone(u"Home Fax") },
    { u"Telefon privat", Rule::phone(u"Home") },
    { u"Mobiltelefon", Rule::phone(u"Mobile") },
    { u"Weiteres Fax", Rule::empty() },
    { u"Weiteres Telefon", Rule::empty() },
    { u"Mobiltelefon 2", Rule::phone(u"Pager") },
    { u"E-Mail-Adresse", Rule::email(u"Home") },
    { u"E-Mail 2: Adresse", Rule::email(u"Work") },
    { u"E-Mail 3: Adresse", Rule::empty() },
    { u"Geburtstag", Rule::of(Kind::Birthday) },
    { u"Notizen", Rule::of(Kind::Note) },
    { u"Webseite", Rule::of(Kind::HomePage) },
};

// The German list without the pager column, and with the birthday before the e-mail columns.
constexpr LayoutColumn EnglishColumns[] = {
    { u"Title", Rule::of(Kind::Title) },
    { u"First Name", Rule::of(Kind::FirstName) },
    { u"Last Name", Rule::of(Kind::LastNameWithFallback) },
    { u"Company", Rule::of(Kind::CompanyName) },
    { u"Department", Rule::of(Kind::Department) },
    { u"Job Title", Rule::of(Kind::JobTitle) },
    { u"Business Street", Rule::address(u"Work", Part::StreetAddress) },
    { u"Business City", Rule::address(u"Work", Part::City) },
    { u"Business Postal Code", Rule::address(u"Work", Part::Zip) },
    { u"Business Country", Rule::address(u"Work", Part::Country) },
    { u"Home Street", Rule::address(u"Home", Part::StreetAddress) },
    { u"Home City", Rule::address(u"Home", Part::City) },
    { u"Home Postal Code", Rule::address(u"Home", Part::Zip) },
    { u"Home Country", Rule::address(u"Home", Part::Country) },
    { u"Other Street", Rule::empty() },
    { u"Other Street 2", Rule::empty() },
    { u"Other Street 3", Rule::empty() },
    { u"Other City", Rule::empty() },
    { u"Other Postal Code", Rule::empty() },
    { u"Other Country", Rule::empty() },
    { u"Business Fax", Rule::phone(u"Work Fax") },
    { u"Business Phone", Rule::phone(u"Work") },
    { u"Home Fax", Rule::phone(u"Home Fax") },
    { u"Home Phone", Rule::phone(u"Home") },
    { u"Mobile Phone", Rule::phone(u"Mobile") },
    { u"Other Fax", Rule::empty() },
    { u"Other Phone", Rule::empty() },
    { u"Birthday", Rule::of(Kind::Birthday) },
    { u"E-mail Address", Rule::email(u"Home") },
    { u"E-mail 2 Address", Rule::email(u"Work") },
    { u"E-mail 3 Address", Rule::empty() },
    { u"Notes", Rule::of(Kind::Note) },
    { u"Web Page", Rule::of(Kind::HomePage) },
};

// Built on the first call from both tables and kept until the program ends. The language makes
// this initialization run once, even when several threads export at the same time.
const ColumnLayout& layout()
{
    static const ColumnLayout instance { GermanColumns, EnglishColumns };
    return instance;
}

} // namespace

QuABGMXExporter::QuABGMXExporter(const QString& languageCode)
{
    // The comparison ignores letter case, so "de" also picks the German table; the code is not
    // trimmed, so " DE" matches neither language.
    if (languageCode.compare(u"DE", Qt::CaseInsensitive) == 0)
        fieldNames = ColumnLayout::headings(GermanColumns);
    else if (languageCode.compare(u"EN", Qt::CaseInsensitive) == 0)
        fieldNames = ColumnLayout::headings(EnglishColumns);
}

// Looks up by heading text, so "Vorname" and "First Name" both reach the FirstName rule.
QString QuABGMXExporter::GetValueForName(const Contact* contact, const QString& name) const
{
    return layout().value(contact, name);
}

// Points at the function-local static, so the pointer outlives this exporter and is the same for
// every GMX exporter, even one whose fieldNames stayed empty.
const ColumnLayout* QuABGMXExporter::columnLayout() const
{
    return &layout();
}
