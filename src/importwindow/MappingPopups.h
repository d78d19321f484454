#pragma once

#include "import/ContactDetailWriter.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QuABImporter;
struct ImportWindowControls;

/// The import window's field mapping: one pop-up per address book field and slot that names
/// the source column, the type pop-ups that give phones, e-mails, chats and addresses their
/// labels, and the warning icons beside them. It takes its controls from the window's bound
/// controls; the window wires their events.
class MappingPopups
{
public:
    /// Where the label of a mapped detail comes from.
    enum class LabelFrom { None, PhoneType, FieldType };

    /// One mapping pop-up, in the order the mapping is sent.
    struct Popup
    {
        QComboBox* popup;
        ContactDetailWriter::FieldCode fieldCode;
        int slot;
        LabelFrom labelFrom;
        QComboBox* typePopup; // the type pop-up of the same row; nullptr for none
    };

    /// \a warningIcon is the picture a warning icon shows.
    MappingPopups(const ImportWindowControls& ui, const QPixmap& warningIcon);

    const QList<Popup>& popups() const { return m_popups; }
    /// Every type pop-up: its choice is part of the mapping.
    const QList<QComboBox*>& typePopups() const { return m_typePopups; }
    /// The e-mail pop-ups, whose rows also warn about an address without "@".
    bool isEmailPopup(const QComboBox* popup, int* row) const;

    /// Refills every pop-up with an empty row and the sample's lines, each line carrying its
    /// column. With \a keepColumns a pop-up keeps its column while the sample has it.
    void refill(const QStringList& lines, bool keepColumns, int listWidth);
    /// Sends the engine the mapping the pop-ups show, then refreshes the type warnings.
    void send(QuABImporter& engine) const;
    /// Shows the warning beside e-mail row \a row while its column's text has no "@".
    void updateEmailWarning(int row) const;
    int emailRowCount() const { return int(m_emailPopups.size()); }

    /// The source column the pop-up's selected row stands for; -1 for the empty row or none.
    static int columnOf(const QComboBox* popup);
    static QString phoneLabelFor(const QString& text);
    static QString fieldLabelFor(const QString& text);

private:
    /// A row whose type pop-up must not be empty while one of its mapping pop-ups is set.
    struct TypeWarning
    {
        QLabel* icon;
        QList<QComboBox*> details;
        QComboBox* typePopup;
    };

    void updateTypeWarnings() const;
    void showWarning(QLabel* icon, const QString& helpTag) const;

    QPixmap m_warningIcon;
    QList<Popup> m_popups;
    QList<QComboBox*> m_typePopups;
    QList<TypeWarning> m_typeWarnings;
    QList<QComboBox*> m_emailPopups;
    QList<QLabel*> m_emailIcons;
};
