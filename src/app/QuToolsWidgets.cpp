/*
 * Completes the core system profile with what only the running GUI can report, such as the
 * platform name, the input locale's script, whether any menu bar exists and the objects under each
 * window, and returns its text; it also routes fatal messages to a message box through UiServices.
 */
#include "QuToolsWidgets.h"

#include "QuTools.h"
#include "SystemProfile.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QInputMethod>
#include <QMenuBar>
#include <QWidget>

namespace QuTools {

QString FillSystemData()
{
    SystemProfile profile = SystemProfile::queryCore();
    profile.executableDisplayName = QGuiApplication::applicationDisplayName();
    profile.hasGui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    profile.userInterface += QLatin1Char(' ') + QGuiApplication::platformName();
    // Without an input method, keyboardScript keeps what queryCore() gave it.
    if (QInputMethod* input = QGuiApplication::inputMethod())
        profile.keyboardScript = int(input->locale().script());

    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        // One menu bar is enough, so the search stops there.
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
