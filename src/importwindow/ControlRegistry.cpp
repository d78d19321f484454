/*
 * Keeps controls by name, and array members by name and index, plus every control in registration
 * order.
 */
#include "ControlRegistry.h"

void ControlRegistry::add(const QString& name, int index, QWidget* control)
{
    m_all.append(control);
    if (index == NoIndex) {
        m_singles.insert(name, control);
        return;
    }
    QList<QWidget*>& members = m_arrays[name];
    // The array grows to the index and leaves gaps as nullptr: adding index 3 first gives four
    // slots, three of them empty.
    if (members.size() <= index)
        members.resize(index + 1, nullptr);
    members[index] = control;
}

QWidget* ControlRegistry::find(const QString& name, int index) const
{
    if (index == NoIndex)
        return m_singles.value(name, nullptr);
    const auto it = m_arrays.constFind(name);
    if (it == m_arrays.cend() || index < 0 || index >= it->size())
        return nullptr;
    return it->at(index);
}

QList<QWidget*> ControlRegistry::members(const QString& name) const
{
    return m_arrays.value(name);
}
