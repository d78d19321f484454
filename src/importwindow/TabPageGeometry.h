#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>

class QTabWidget;
class QWidget;

/// Keeps controls that live on the pages of a tab widget at rectangles given in the
/// coordinates of the window's content area. A page's origin inside the window depends on
/// the style (tab bar height, frame), so each control's page position is worked out from
/// the page's actual place whenever the tab widget lays out its pages.
class TabPageGeometry : public QObject
{
    Q_OBJECT
public:
    TabPageGeometry(QWidget* content, QTabWidget* tabs);

    /// Puts the control (a child of one of the pages) at the rectangle, in content coordinates.
    void place(QWidget* control, const QRect& contentRect);
    /// The rectangle the control was placed at, in content coordinates; empty if it was not.
    QRect placedRect(QWidget* control) const;
    /// Places every control again; the tab widget's own layout triggers this as well.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(QWidget* control, const QRect& contentRect) const;

    QWidget* m_content;
    QTabWidget* m_tabs;
    QHash<QWidget*, QRect> m_rects;
};
