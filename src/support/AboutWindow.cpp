#include "AboutWindow.h"

#include "SupportWindowLayout.h"
#include "app/App.h"
#include "app/AppSettings.h"
#include "app/QuStandardEvent.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace {

using namespace SupportWindowLayout;

constexpr QSize kWindowSize(300, 239);

const QList<Control>& controlTable()
{
    static const QList<Control> controls {
        { Kind::Canvas, "Canvas1", { 108, 10, 85, 85 }, {}, AllEdges },
        { Kind::Label, "StaticText1", { 77, 97, 147, 20 }, QStringLiteral("Contaflux "), LeftTop, Centred },
        { Kind::Label, "StaticText2", { 69, 118, 162, 20 }, {}, LeftTop, Centred },
        { Kind::Label, "StaticText3", { 45, 145, 211, 33 }, AppSettings::aboutNotice(), LeftTop,
            Centred | MultiLine | SmallFont },
        { Kind::Separator, "Separator1", { 20, 183, 260, 4 }, {}, LeftTop },
        { Kind::Label, "StaticText4", { 20, 197, 255, 33 }, AppSettings::aboutCredits(), LeftTop,
            Centred | MultiLine | SmallFont },
    };
    return controls;
}

QPointer<AboutWindow> g_window;

} // namespace

AboutWindow::AboutWindow()
    : QWidget(nullptr, Qt::Window)
{
    prepareWindow(this, "AboutWindow", QStringLiteral("About Contaflux"), kWindowSize);

    const QHash<QString, QWidget*> controls = build(this, controlTable());
    StaticText2 = qobject_cast<QLabel*>(controls.value(QStringLiteral("StaticText2")));
    Canvas1 = qobject_cast<QLabel*>(controls.value(QStringLiteral("Canvas1")));
    StaticText2_Open();
    Canvas1_Open();

    // Unlike the other windows, the about box opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), kWindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

AboutWindow* AboutWindow::instance()
{
    if (!g_window)
        g_window = new AboutWindow();
    return g_window;
}

QString AboutWindow::versionLine(int major, int minor, int build)
{
    return QStringLiteral("v %1.%2 [build %3]").arg(major).arg(minor).arg(build);
}

void AboutWindow::StaticText2_Open()
{
    StaticText2->setText(versionLine(App::MajorVersion(), App::MinorVersion(), App::NonReleaseVersion()));
}

void AboutWindow::Canvas1_Open()
{
    const App* app = App::instance();
    const QPixmap* logo = app ? app->GetAppIcon() : nullptr;
    // Without the logo (it could not be made at start) the canvas stays empty.
    if (!logo || logo->isNull())
        return;
    QPixmap backdrop(Canvas1->size());
    backdrop.fill(Qt::transparent);
    {
        // The logo carries its mask, so the scaled copy stays transparent where the mask hides it.
        QPainter painter(&backdrop);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(backdrop.rect(), *logo, logo->rect());
    }
    Canvas1->setPixmap(backdrop);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}
