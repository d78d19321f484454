#pragma once

#include <QString>

class AddressBook;
class QComboBox;

/// The import window's list of existing groups: an editable combo box whose rows name the
/// address book's groups with their contact counts and carry the groups' UIDs. A group counts
/// as chosen only while one of its rows is selected; typed text alone names none.
class ExistingGroupList
{
public:
    explicit ExistingGroupList(QComboBox* combo);

    /// Refills the rows from the book. The chosen group stays chosen while it exists;
    /// otherwise the shown text stays. Returns true when the chosen group has gone.
    bool refill(const AddressBook& book);
    /// The chosen group's UID; empty when none is chosen.
    QString chosenUid() const;
    /// After an edit of the text: text typed over a chosen row names no group any more, and
    /// stays as typed.
    void dropTypedOverChoice();

private:
    QComboBox* m_combo;
};
