#include "app/startup.h"

#include "app/mainmenu.h"
#include "app/splashwindow.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace korva {

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"KORVA"_s);
    QApplication::setOrganizationName(u"KORVA"_s);
    // The program ends when the main menu closes (or the splash is clicked
    // away), not whenever no window happens to be visible.
    QApplication::setQuitOnLastWindowClosed(false);

    MainMenu::registerFactory();
    QPointer<SplashWindow> splash = windows::get<SplashWindow>();
    splash->showForm();
    if (splash && splash->startupFailed())
        return 1;
    if (!splash)
        return 1;
    return app.exec();
}

} // namespace korva
