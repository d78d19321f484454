#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

/// Keeps the controls of a laid-out window (or of the widget they sit in) at their distances to
/// its edges while it is resized. Each control follows the edges it is given: following both
/// opposite edges stretches it between them, following only the right (bottom) edge moves it
/// with that edge.
class EdgeFollower : public QObject
{
public:
    enum Edge {
        Left = 1 << 0,
        Top = 1 << 1,
        Right = 1 << 2,
        Bottom = 1 << 3,
        LeftTop = Left | Top,
        AllEdges = Left | Top | Right | Bottom,
    };

    /// What a resize starts from.
    enum class Basis {
        /// The rectangles the controls were laid out at: whatever else moved a control is undone.
        LaidOutRects,
        /// Where the controls are now, moved by the change of size: a control that something else
        /// moved (a splitter bar) keeps that move.
        CurrentPlaces,
    };

    /// A control's rectangle when its window is `grow` larger than the size `laidOut` was given
    /// for (smaller where `grow` is negative). A stretched side never shrinks below nothing.
    static QRect placed(const QRect& laidOut, int edges, QSize grow);

    /// Watches `window`; `laidOutSize` is the size the controls' rectangles are given for.
    EdgeFollower(QWidget* window, QSize laidOutSize, Basis basis = Basis::LaidOutRects);

    /// Places the control for the size the window had at its last resize (before the first one,
    /// the laid-out size) and keeps it on its edges from then on.
    void follow(QWidget* control, const QRect& laidOut, int edges);
    /// The same for the window's own child of that name.
    void follow(const char* name, const QRect& laidOut, int edges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QPointer<QWidget> control;
        QRect laidOut;
        int edges;
    };
    void windowResized(QSize size);

    QWidget* m_window;
    QSize m_laidOutSize;
    // The size the controls are placed for.
    QSize m_placedFor;
    Basis m_basis;
    QList<Entry> m_entries;
};
