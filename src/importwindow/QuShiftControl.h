#pragma once

#include "ShiftControlModel.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

/// A splitter bar between two groups of controls of one window. Dragging it moves the bar
/// and passes space from the controls on one side to those on the other (ShiftControlModel
/// keeps the rule). It draws only a small knob in its middle and shows an open hand over it
/// and a closed hand while it is dragged. The window hands it the controls of both sides;
/// the bar neither owns nor looks for them.
class QuShiftControl : public QWidget
{
    Q_OBJECT

public:
    explicit QuShiftControl(QWidget* parent = nullptr);

    /// Orientation; false: a vertical bar moving left and right.
    void setDrawVertical(bool vertical) { myModel.drawVertical = vertical; }
    bool drawVertical() const { return myModel.drawVertical; }

    /// Replaces both sides' controls and minimum sizes.
    virtual void AssignControls(
        const QList<QWidget*>& left, int leftMinimum, const QList<QWidget*>& right, int rightMinimum);
    virtual void AssignControls(QWidget* left, int leftMinimum, QWidget* right, int rightMinimum);
    virtual void AddLeftControl(QWidget* control);
    virtual void AddRightControl(QWidget* control);
    /// The names for a horizontal bar.
    virtual void AddTopControl(QWidget* control) { AddLeftControl(control); }
    virtual void AddBottomControl(QWidget* control) { AddRightControl(control); }

    /// Whether a move by the offset keeps every control above its side's minimum.
    virtual bool BothWidthValid(int offset) const;

    /// The window grew by `grow` along the drag axis (shrank where negative): places the bar
    /// and both sides for it, the left side stretching and the right side following the far
    /// edge; a shrink the left side cannot give above its minimum narrows the right side
    /// (ShiftControlModel::resized).
    void shareResize(int grow);

    int leftMinimum() const { return myModel.leftMinimum; }
    int rightMinimum() const { return myModel.rightMinimum; }

protected:
    virtual void pDrawCircle(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using SidesChange = std::function<void(QRect& bar, QList<QRect>& left, QList<QRect>& right)>;
    /// Places the bar and its sides where `change` puts their present rectangles.
    void placeSides(const SidesChange& change);

    QList<QRect> geometries(const QList<QPointer<QWidget>>& controls) const;

    ShiftControlModel myModel;
    QPixmap mySmallCircle;
    QList<QPointer<QWidget>> myLeftControls;
    QList<QPointer<QWidget>> myRightControls;
    bool myDragging = false;
};
