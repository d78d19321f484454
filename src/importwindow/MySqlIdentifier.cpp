/*
 * Wraps a name in backquotes after doubling each backquote inside it.
 */
#include "MySqlIdentifier.h"

QString MySqlIdentifier::quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + inner + QLatin1Char('`');
}
