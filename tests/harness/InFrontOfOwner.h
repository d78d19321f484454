#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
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

/// The window that the X server's WM_TRANSIENT_FOR property of \a window names, as xprop reads
/// it; 0 when the property is not set.
inline WId transientForInTheXServer(const QWidget* window)
{
    // What the program asked for must have reached the server before another client looks.
    QCoreApplication::processEvents();
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("WM_TRANSIENT_FOR") });
    if (!xprop.waitForFinished(30000) || xprop.exitCode() != 0) {
        ADD_FAILURE() << "xprop failed: " << xprop.readAllStandardError().toStdString();
        return 0;
    }
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x1a00007"
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("# (0x[0-9a-fA-F]+)"))
                                           .match(QString::fromLocal8Bit(xprop.readAll()));
    return id.hasMatch() ? WId(id.captured(1).toULongLong(nullptr, 16)) : 0;
}

/// Checks that `window` was placed in front of `owner` as a window it started: the window
/// system is told that it belongs to the owner, it is centred over it (give or take a window
/// that adjusts its size as it shows), and at a place the program chose (not one left to the
/// window system, often the screen's corner).
inline void expectInFrontOf(const QWidget* window, const QWidget* owner)
{
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    const QWidget* ownerWindow = owner->window();
    EXPECT_EQ(window->windowHandle()->transientParent(), ownerWindow->windowHandle());
    // Qt hands the transient parent on to X11 (WM_TRANSIENT_FOR) only for these window types;
    // for any other the window manager may raise the owner over the window.
    const Qt::WindowType type = window->windowHandle()->type();
    EXPECT_TRUE(type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet || type == Qt::Drawer)
        << "window type " << int(type);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_EQ(transientForInTheXServer(window), ownerWindow->winId());
    }
    EXPECT_TRUE(window->testAttribute(Qt::WA_Moved));
    const QPoint offset = window->frameGeometry().center() - ownerWindow->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << "," << offset.y();
}
