#pragma once

#include "addressbook/Contact.h"
#include "export/ExportEncoding.h"
#include "export/ExportResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class ColumnLayout;
class ExportProgressProtocol;
class QIODevice;

/// Base of the text exporters: writes contacts as a comma-separated text file in the
/// column layout of a subclass, which fills fieldNames in its constructor and gives each
/// column's text through GetValueForName.
///
/// DoExport first computes every row, then writes the heading line and the rows; it drives
/// the progress protocol and stops at the next check (every 30 contacts, in both phases) once
/// the user cancels. It needs no GUI thread, and computes the rows of a large export on a few
/// threads, so GetValueForName must be safe to call on several threads at once. Exporters are
/// immutable after construction, so one exporter may run several exports one after the other
/// or at once.
class QuABExporter
{
public:
    virtual ~QuABExporter() = default;

    /// Writes \a contacts to \a fileName through QSaveFile: on failure an existing file stays
    /// as it was; a cancelled export keeps (commits) what was written before the cancel.
    ExportResult DoExport(const QList<Contact>& contacts, const QString& fileName, ExportEncoding encoding,
        ExportProgressProtocol& progress) const;
    /// The same onto an open, writable device, which the caller closes.
    ExportResult DoExport(const QList<Contact>& contacts, QIODevice* device, ExportEncoding encoding,
        ExportProgressProtocol& progress) const;

    /// The text of the column \a name (compared without regard to case) for \a contact;
    /// empty text for no contact or an unknown name.
    virtual QString GetValueForName(const Contact* contact, const QString& name) const = 0;

    static QString GetABDataForLabel(const QList<LabeledValue>& data, QStringView label);
    static QString GetABAddressDataForLabel(
        const QList<PostalAddress>& data, QStringView label, QStringView part);

    /// The column headings in file order.
    const QStringList& columnNames() const { return fieldNames; }

    /// The layout that GetValueForName answers from, when there is one: an export then
    /// resolves its headings once, rather than once per contact and column.
    virtual const ColumnLayout* columnLayout() const { return nullptr; }

protected:
    QuABExporter() = default;

    QStringList fieldNames;

private:
    ExportResult writeExport(const QList<Contact>& contacts, QIODevice& device, ExportEncoding encoding,
        ExportProgressProtocol& progress) const;
};
