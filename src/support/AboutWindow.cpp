/*
 * Builds the about box from a table of controls, puts the version line in one label and draws the
 * logo scaled onto the canvas label. The window is then centred on the primary screen and shown.
 * One window is kept in a guarded pointer, so instance() makes a new one only when none exists or
 * the previous one has been destroyed.
 */
#include "AboutWindow.h"

#include "SupportWindowLayout.h"
#include "base/AppSettings.h"
#include "base/AppVersion.h"
#include "widgets/QuStandardEvent.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace {

using namespace LaidOut;
using enum EdgeFollower::Edge;
using Ui = AboutWindow::Controls;

constexpr QSize WindowSize(300, 239);

const QList<Control>& controlTable()
{
    // Built on the first call and shared after that. Each row gives the kind, the object name, the
    // geometry in laid-out pixels, the text and the flags. The two rows the code later touches
    // also give their Controls member.
    static const QList<Control> controls {
        { Kind::Canvas, "Canvas1", { 108, 10, 85, 85 }, {}, 0, &Ui::Canvas1, AllEdges },
        { Kind::Label, "StaticText1", { 77, 97, 147, 20 }, QStringLiteral("Contaflux "), Centred },
        { Kind::Label, "StaticText2", { 69, 118, 162, 20 }, {}, Centred, &Ui::StaticText2 },
        { Kind::Label, "StaticText3", { 45, 145, 211, 33 }, AppSettings::aboutNotice(),
            Centred | MultiLine | SmallFont },
        { Kind::Separator, "Separator1", { 20, 183, 260, 4 } },
        { Kind::Label, "StaticText4", { 20, 197, 255, 33 }, AppSettings::aboutCredits(),
            Centred | MultiLine | SmallFont },
    };
    return controls;
}

// Turns null when the window is destroyed, which lets instance() make a fresh one.
QPointer<AboutWindow> g_window;

} // namespace

AboutWindow::AboutWindow(const QPixmap* logo)
    : QWidget(nullptr, Qt::Window)
{
    SupportWindowLayout::prepareWindow(this, "AboutWindow", QStringLiteral("About Contaflux"), WindowSize);

    SupportWindowLayout::build(this, controlTable(), myUi);
    StaticText2_Open();
    Canvas1_Open(logo);

    // Unlike the other windows, the about box opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The fixed window size, centred on the screen's free area. For a 300 by 239 frame centred
        // at (960, 520), the top-left lands at (811, 401).
        QRect frame(QPoint(), WindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

AboutWindow* AboutWindow::instance(const QPixmap* logo)
{
    // A window is made only when none exists. An existing one keeps the logo it was made with and
    // is neither shown nor raised here.
    if (!g_window)
        g_window = new AboutWindow(logo);
    return g_window;
}

QString AboutWindow::versionLine(int major, int minor, int build)
{
    return QStringLiteral("v %1.%2 [build %3]").arg(major).arg(minor).arg(build);
}

void AboutWindow::StaticText2_Open()
{
    // The non-release number is what appears as the build.
    myUi.StaticText2->setText(
        versionLine(AppVersion::MajorVersion, AppVersion::MinorVersion, AppVersion::NonReleaseVersion));
}

void AboutWindow::Canvas1_Open(const QPixmap* logo)
{
    // Without the logo (it could not be made at start) the canvas stays empty.
    if (!logo || logo->isNull())
        return;
    // Drawn at the canvas label's own size, so the logo is stretched or shrunk to fill it.
    QPixmap backdrop(myUi.Canvas1->size());
    backdrop.fill(Qt::transparent);
    {
        // The logo carries its mask, so the scaled copy stays transparent where the mask hides it.
        QPainter painter(&backdrop);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(backdrop.rect(), *logo, logo->rect());
    }
    myUi.Canvas1->setPixmap(backdrop);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys the shared helper handles stop here, and all others go to QWidget.
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
