/*
 * Keeps an editable combo box whose rows show each of the book's groups with its contact count and
 * carry the group's UID as item data. A group counts as chosen only through a selected row, never
 * through typed text. refill rebuilds the rows with signals blocked, and dropTypedOverChoice
 * unselects a row once its text has been typed over.
 */
#include "ExistingGroupList.h"

#include "addressbook/AddressBook.h"

#include <QComboBox>
#include <QLineEdit>

ExistingGroupList::ExistingGroupList(QComboBox* combo)
    : m_combo(combo)
{ }

bool ExistingGroupList::refill(const AddressBook& book)
{
    const QString chosen = chosenUid();
    const QString shownText = m_combo->currentText();
    {
        // The refill itself is no choice of the user's: adding the first row would otherwise
        // select it.
        const QSignalBlocker blocker(m_combo);
        m_combo->clear();
        for (const ContactGroup& group : book.groups()) {
            // Nested groups and cards of other programs are members, but no contacts.
            m_combo->addItem(group.name + QStringLiteral(" [")
                    + QString::number(book.contactMemberCount(group.uid)) + QStringLiteral(" contacts]"),
                group.uid);
        }
        // An empty UID selects no row, and findData gives -1 for a group that has gone; either way
        // the text shown before the refill is put back.
        const int row = chosen.isEmpty() ? -1 : m_combo->findData(chosen);
        m_combo->setCurrentIndex(row);
        if (row < 0)
            m_combo->setEditText(shownText);
    }
    return !chosen.isEmpty() && m_combo->currentIndex() < 0;
}

QString ExistingGroupList::chosenUid() const
{
    return m_combo->currentIndex() >= 0 ? m_combo->currentData().toString() : QString();
}

void ExistingGroupList::dropTypedOverChoice()
{
    const QString text = m_combo->currentText();
    // Nothing to drop when no row is selected or the text still equals the selected row's own
    // text.
    if (m_combo->currentIndex() < 0 || text == m_combo->itemText(m_combo->currentIndex()))
        return;
    const QSignalBlocker blocker(m_combo);
    const int cursor = m_combo->lineEdit()->cursorPosition();
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(text);
    m_combo->lineEdit()->setCursorPosition(cursor);
}
