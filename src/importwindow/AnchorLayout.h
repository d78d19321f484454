#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

/// Places widgets at the frames of a fixed window layout and keeps each one's distance to the
/// window edges it is anchored to as the window is resized: anchored left and right, a
/// widget grows with the window; anchored right only, it moves with the right edge.
class AnchorLayout : public QLayout
{
    Q_OBJECT

public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    /// `designSize` is the size the frames are given for.
    AnchorLayout(QWidget* parent, QSize designSize);
    ~AnchorLayout() override;

    void addWidget(QWidget* widget, const QRect& frame, int anchors);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override { return m_designSize; }
    QSize minimumSize() const override { return { 0, 0 }; }
    void setGeometry(const QRect& rect) override;

    /// The frame of a widget in a window of the given size.
    static QRect placed(const QRect& frame, int anchors, QSize designSize, QSize size);

private:
    struct Item
    {
        QLayoutItem* item;
        QRect frame;
        int anchors;
    };
    QSize m_designSize;
    QList<Item> m_items;
};
