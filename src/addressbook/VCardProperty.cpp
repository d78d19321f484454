/*
 * Collects parameter values across every occurrence of a name, in the order the parameters appear.
 */
#include "addressbook/VCardProperty.h"

QStringList VCardProperty::types() const
{
    QStringList result;
    for (const Parameter& parameter : parameters) {
        // The name match is case-sensitive; only the values are upper-cased.
        if (parameter.name == u"TYPE") {
            for (const QString& value : parameter.values)
                result.append(value.toUpper());
        }
    }
    return result;
}

QStringList VCardProperty::parameter(QStringView parameterName) const
{
    QStringList result;
    for (const Parameter& parameter : parameters) {
        if (parameter.name == parameterName)
            result += parameter.values;
    }
    return result;
}
