/*
 * Maps contacts onto the German columns of the WEB.DE address file, using one static ColumnLayout
 * built from its single table. Unlike the GMX table, "Nachname" uses the LastNameOrCompany rule
 * and notes use NoteOnOneLine. There is one e-mail column, filled by HomeOrWorkEmail. "Weiteres
 * Telefon" takes the phone labelled Other.
 */
#include "export/QuABWebExporter.h"

#include "export/ColumnLayout.h"
#include "export/ContactLookups.h"

namespace {

using Rule = ContactValueRule;
using Kind = ContactValueRule::Kind;
namespace Part = ContactLookups::AddressPartCode;

// The "Staat" columns take the country: the layout has no column for the state.
constexpr LayoutColumn Columns[] = {
    { u"Anrede", Rule::of(Kind::Title) },
    { u"Vorname", Rule::of(Kind::FirstName) },
    { u"Nachname", Rule::of(Kind::LastNameOrCompany) },
    { u"Organisation", Rule::of(Kind::CompanyName) },
    { u"Abteilung", Rule::of(Kind::Department) },
    { u"Position", Rule::of(Kind::JobTitle) },
    { u"Straße geschäftlich", Rule::address(u"Work", Part::StreetAddress) },
    { u"Ort geschäftlich", Rule::address(u"Work", Part::City) },
    { u"Postleitzahl geschäftlich", Rule::address(u"Work", Part::Zip) },
    { u"Staat geschäftlich", Rule::address(u"Work", Part::Country) },
    { u"Straße privat", Rule::address(u"Home", Part::StreetAddress) },
    { u"Ort privat", Rule::address(u"Home", Part::City) },
    { u"Postleitzahl privat", Rule::address(u"Home", Part::Zip) },
    { u"Staat privat", Rule::address(u"Home", Part::Country) },
    { u"Weitere Straße", Rule::empty() },
    { u"Weitere Straße 2", Rule::empty() },
    { u"Weitere Straße 3", Rule::empty() },
    { u"Weiterer Ort", Rule::empty() },
    { u"Weitere Postleitzahl", Rule::empty() },
    { u"Weiterer Staat", Rule::empty() },
    { u"Fax geschäftlich", Rule::phone(u"Work Fax") },
    { u"Telefon geschäftlich", Rule::phone(u"Work") },
    { u"Fax privat", Rule::phone(u"Home Fax") },
    { u"Telefon privat", Rule::phone(u"Home") },
    { u"Mobiltelefon", Rule::phone(u"Mobile") },
    { u"Weiteres Fax", Rule::empty() },
    { u"Weiteres Telefon", Rule::phone(u"Other") },
    { u"E-Mail-Adresse", Rule::of(Kind::HomeOrWorkEmail) },
    { u"Geburtstag", Rule::of(Kind::Birthday) },
    { u"Kategorien", Rule::empty() },
    { u"Notizen", Rule::of(Kind::NoteOnOneLine) },
    { u"Webseite", Rule::of(Kind::HomePage) },
};

// Built once on the first call and shared by every exporter and thread until the program ends.
const ColumnLayout& layout()
{
    static const ColumnLayout instance { Columns };
    return instance;
}

} // namespace

// The headings always come from the one German table.
QuABWebExporter::QuABWebExporter()
{
    fieldNames = ColumnLayout::headings(Columns);
}

// Lookup is by heading text, for example "Organisation" reaches the CompanyName rule.
QString QuABWebExporter::GetValueForName(const Contact* contact, const QString& name) const
{
    return layout().value(contact, name);
}

// The pointer refers to the static layout and outlives this exporter.
const ColumnLayout* QuABWebExporter::columnLayout() const
{
    return &layout();
}
