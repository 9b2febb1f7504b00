#include "ui/windowregistry.h"

#include <QApplication>
#include <QWidget>

namespace korva::windows {

namespace {
bool g_ending = false;
std::function<ui::Form *(bool)> g_mainMenu;
} // namespace

namespace detail {
std::map<std::type_index, QPointer<ui::Form>> &registry()
{
    static std::map<std::type_index, QPointer<ui::Form>> windows;
    return windows;
}
} // namespace detail

void setMainMenuFactory(std::function<ui::Form *(bool create)> factory)
{
    g_mainMenu = std::move(factory);
}

ui::Form *mainMenu(bool create)
{
    return g_mainMenu ? g_mainMenu(create) : nullptr;
}

bool programEnding()
{
    return g_ending;
}

void endProgram()
{
    g_ending = true;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() || qobject_cast<ui::Form *>(window))
            window->close();
    }
    QCoreApplication::exit(0);
}

void closeAll()
{
    g_ending = true;
    for (auto &[type, window] : detail::registry()) {
        if (window) {
            window->close(); // closes without its closing steps while ending
            delete window.data();
        }
    }
    detail::registry().clear();
    g_ending = false;
}

} // namespace korva::windows
