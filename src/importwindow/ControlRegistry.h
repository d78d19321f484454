#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QWidget;

/// A window's controls by name, and the members of its control arrays by name and index.
/// A single control is registered with no index; an array member with its fixed index.
class ControlRegistry
{
public:
    static constexpr int NoIndex = -1;

    void add(const QString& name, int index, QWidget* control);

    /// The control, or nullptr when there is none by that name and index.
    QWidget* find(const QString& name, int index = NoIndex) const;
    /// The members of an array in index order; empty for an unknown name or a single control.
    QList<QWidget*> members(const QString& name) const;
    /// Every registered control, in the order of registration.
    const QList<QWidget*>& all() const { return m_all; }

private:
    QHash<QString, QWidget*> m_singles;
    QHash<QString, QList<QWidget*>> m_arrays;
    QList<QWidget*> m_all;
};
