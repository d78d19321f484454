#pragma once

#include <QStyledItemDelegate>

/// Draws an item's text cut short with "…" where the cell is too narrow for it, and then
/// offers the whole text as the cell's tool tip. Texts that fit get no tool tip.
class ElidedTipDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ElidedTipDelegate(QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    /// The whole text when the cell cuts it short, else an empty text.
    QString cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
