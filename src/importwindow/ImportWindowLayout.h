#pragma once

#include "widgets/LaidOutBuilder.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

/// The import window's fixed layout as data: one row per control, in creation order, each
/// control the window's code touches bound to its member of ImportWindowControls. Rectangles
/// are in the coordinates of the window's content area, also for controls that live on a tab
/// page (see TabPageGeometry for how they land there); a row's page is its tab.
namespace ImportWindowLayout {

inline constexpr QSize windowSize { 683, 660 };
inline constexpr QRect tabPanelRect { 20, 14, 643, 626 };
inline constexpr int engineCreationNo = 10;

QString windowTitle();
QStringList tabTitles();

/// Every control on the tab panel, in creation order.
const QList<LaidOut::Control>& controls();
/// Each row's place in the creation order (1-based; 1 is the tab panel, 10 the engine), by
/// the row's index in controls().
const QList<int>& creationNumbers();

} // namespace ImportWindowLayout
