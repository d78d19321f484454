#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

/// The import window's fixed layout as data: one row per control, in creation order.
/// Rectangles are in the coordinates of the window's content area, also for controls
/// that live on a tab page (see TabPageGeometry for how they land there).
namespace ImportWindowLayout {

enum class Kind {
    StaticText,
    PopupMenu,
    EditField,
    ComboBox,
    CheckBox,
    RadioButton,
    BevelButton,
    PushButton,
    Separator,
    Canvas,
};

enum Flag {
    Bold = 1 << 0,
    Italic = 1 << 1,
    RightAligned = 1 << 2,
    MultiLine = 1 << 3,
    Hidden = 1 << 4,
    Disabled = 1 << 5,
    ReadOnly = 1 << 6,
    // The toolkit's default font size instead of the layout's 12 pixels.
    DefaultFontSize = 1 << 7,
    Checked = 1 << 8,
};

struct Control
{
    int no; // place in the creation order (1-based; 1 is the tab panel, 10 the engine)
    Kind kind;
    QString name;
    int index; // member index within its array, or ControlRegistry::NoIndex
    int tab; // 1-based tab of the tab panel
    QRect rect; // window content coordinates
    QString text;
    QString helpTag;
    int flags;
    QStringList rows; // fixed rows of a pop-up
    int selectedRow; // -1: none
};

inline constexpr QSize windowSize { 683, 660 };
inline constexpr QRect tabPanelRect { 20, 14, 643, 626 };
inline constexpr int engineCreationNo = 10;

QString windowTitle();
QStringList tabTitles();

/// Every control on the tab panel, in creation order.
const QList<Control>& controls();

} // namespace ImportWindowLayout
