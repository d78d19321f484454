#pragma once

#include "app/EdgeFollower.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

/// The support windows' layouts as data: one row per control with its place for the laid-out
/// 12-pixel font, the window edges it follows, and its text. build() makes the controls;
/// the window then resolves the ones its code touches by name.
namespace SupportWindowLayout {

enum class Kind {
    Label,
    TextField, // one line, editable
    TextArea, // read-only text that can be selected and copied, with a vertical scroll bar
    PushButton,
    PopupMenu,
    Separator,
    Canvas, // a picture drawn from its top left corner
};

// The window edges a control keeps its distance to when the window is resized.
using enum EdgeFollower::Edge;

enum Flag {
    RightAligned = 1 << 0,
    Centred = 1 << 1,
    MultiLine = 1 << 2,
    Bold = 1 << 3,
    SmallFont = 1 << 4, // 11 pixels instead of 12
    Arial = 1 << 5,
    DefaultButton = 1 << 6, // Return and Enter press it
    CancelButton = 1 << 7, // Escape presses it
};

struct Control
{
    Kind kind;
    const char* name;
    QRect rect;
    QString text = {};
    int edges = LeftTop;
    int flags = 0;
    QStringList rows = {}; // a pop-up's rows; the first is chosen
};

/// Gives a support window its name, title, laid-out size and font; it is discarded when it
/// closes.
void prepareWindow(QWidget* window, const char* objectName, const QString& title, QSize size);

/// Shows the window, also when it was minimised, and brings it to the front.
void bringToFront(QWidget* window);

/// Makes the controls in table order as children of the window (which has its laid-out font
/// and size already) and keeps them on their edges as the window is resized. Returns them
/// by name.
QHash<QString, QWidget*> build(QWidget* window, const QList<Control>& controls);

} // namespace SupportWindowLayout
