/*
 * Saves and restores window positions in the preferences store, reports preference failures and
 * fatal errors through UiServices message boxes, and fills the system profile with GUI facts. A
 * position is written as "left,top" under a key built from the postfix. It is read back only when
 * both numbers are non-zero and the window's title strip would land on a current screen.
 */
#include "QuToolsWidgets.h"

#include "base/QuTools.h"
#include "base/SystemProfile.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QInputMethod>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace {

QString positionKey(const QString& postfix)
{
    return QStringLiteral("Pinmark_WindowPositionPrefix_") + postfix;
}

// A missing or unreadable part reads as 0.
int coordinate(const QStringList& parts, int index)
{
    bool ok = false;
    const double value = index < parts.size() ? parts.at(index).trimmed().toDouble(&ok) : 0.0;
    // Example: " 12.7" reads as 12 and "abc" as 0; magnitudes of a billion or more also read as 0,
    // which keeps the int conversion in range.
    return ok && qAbs(value) < 1e9 ? int(value) : 0;
}

// The top strip of the frame (where the title bar is) must overlap a screen enough to be
// grabbed, so a position saved on a screen that is gone is not restored.
bool shownOnAScreen(const QRect& frame)
{
    const QRect strip(frame.topLeft(), QSize(frame.width(), qMin(frame.height(), 30)));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = strip.intersected(screen->availableGeometry());
        // The strip, at most 30 pixels tall, must overlap one screen's available area by at least
        // 50 by 10 pixels, or by the whole strip if it is smaller. Example: an 800-wide frame at x
        // 1900 on a screen ending at 1919 overlaps by 20 and is refused.
        if (visible.width() >= qMin(strip.width(), 50) && visible.height() >= qMin(strip.height(), 10))
            return true;
    }
    return false;
}

} // namespace

namespace QuTools {

void SaveWindowPositionBasedOnPostfix(QWidget* window, const QString& postfix, QuPreferences* store)
{
    if (!window || !store)
        return;
    store->SetProperty(positionKey(postfix), QStringLiteral("%1,%2").arg(window->x()).arg(window->y()));
}

void SetWindowPositionBasedOnPostfix(QWidget* window, const QString& postfix, QuPreferences* store)
{
    if (!window || !store)
        return;
    const QString text = store->GetProperty(positionKey(postfix)).toText();
    if (text.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char(','));
    const int left = coordinate(parts, 0);
    const int top = coordinate(parts, 1);
    // 0 also stands for an unreadable part, so a window saved at x 0 or y 0 is not moved.
    if (left == 0 || top == 0)
        return;
    // The test uses the window's current frame size placed at the stored position.
    if (!shownOnAScreen(QRect(QPoint(left, top), window->frameGeometry().size())))
        return;
    window->move(left, top);
}

QuPreferences::FailureNotice preferencesFailureBox()
{
    return [](const QString& text) {
        UiServices::instance().message(nullptr, QMessageBox::Warning, QString(), text, QMessageBox::Ok);
    };
}

QString FillSystemData()
{
    SystemProfile profile = SystemProfile::queryCore();
    profile.executableDisplayName = QGuiApplication::applicationDisplayName();
    // A plain QCoreApplication gives false here.
    profile.hasGui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    profile.userInterface += QLatin1Char(' ') + QGuiApplication::platformName();
    if (QInputMethod* input = QGuiApplication::inputMethod())
        profile.keyboardScript = int(input->locale().script());

    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (qobject_cast<QMenuBar*>(widget)) {
            profile.hasMenuBar = true;
            break;
        }
    }
    // Windows are not children of the application object: count their trees as well.
    if (profile.runtime) {
        for (QWidget* window : QApplication::topLevelWidgets())
            profile.runtime->objectCount += 1 + window->findChildren<QObject*>().size();
    }
    return profile.text();
}

void installFatalMessageBox()
{
    setFatalMessageHook([](const QString& text) {
        UiServices::instance().message(nullptr, QMessageBox::Critical, QString(), text, QMessageBox::Ok);
    });
}

} // namespace QuTools
