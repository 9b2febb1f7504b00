#include "core/forms.h"

#include <QApplication>
#include <QWidget>

namespace korva::forms {

namespace {
bool g_ending = false;
}

namespace detail {
std::map<std::type_index, QPointer<ui::Form>> &registry()
{
    static std::map<std::type_index, QPointer<ui::Form>> windows;
    return windows;
}
} // namespace detail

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

} // namespace korva::forms
