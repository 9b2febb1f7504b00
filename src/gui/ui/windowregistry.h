#pragma once

#include "ui/form.h"

#include <QPointer>
#include <functional>
#include <map>
#include <typeindex>

// The program's windows by class, as the windows reach one another: each
// window class has at most one loaded instance, created on first use and gone
// once it has closed.
namespace korva::windows {

namespace detail {
std::map<std::type_index, QPointer<ui::Form>> &registry();
}

// The loaded window of a class, or nullptr.
template <class F> F *loaded()
{
    auto &reg = detail::registry();
    auto it = reg.find(std::type_index(typeid(F)));
    if (it == reg.end() || !it->second)
        return nullptr;
    return static_cast<F *>(it->second.data());
}

// The window of a class, created when none is loaded.
template <class F> F *get()
{
    if (F *existing = loaded<F>())
        return existing;
    auto *created = new F();
    detail::registry()[std::type_index(typeid(F))] = created;
    return created;
}

// Loads (if needed) and shows the window of a class.
template <class F> F *show()
{
    F *form = get<F>();
    form->showForm();
    return form;
}

// The main menu, the window every other one returns to in the end: the app
// tells how it is made; with create false only a loaded one is returned.
void setMainMenuFactory(std::function<ui::Form *(bool create)> factory);
ui::Form *mainMenu(bool create);

// Ends the program: every window closes without its closing steps.
void endProgram();
bool programEnding();
// Closes every window and forgets the ending (tests).
void closeAll();

} // namespace korva::windows
