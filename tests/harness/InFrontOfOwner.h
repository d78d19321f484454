#pragma once

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

/// An owner window shown at a place of its own, well away from the screen's corner, where a
/// window it starts has room to sit in front of it.
inline void showOwnerAwayFromTheCorner(QWidget& owner)
{
    owner.setGeometry(180, 140, 420, 300);
    owner.show();
}

/// Checks that `window` was placed in front of `owner` as a window it started: transient for
/// it, centred over it (give or take a window that adjusts its size as it shows), and at a
/// place the program chose (not one left to the window system, often the screen's corner).
inline void expectInFrontOf(const QWidget* window, const QWidget* owner)
{
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), owner->window()->windowHandle());
    EXPECT_TRUE(window->testAttribute(Qt::WA_Moved));
    const QPoint offset = window->frameGeometry().center() - owner->window()->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << "," << offset.y();
}
