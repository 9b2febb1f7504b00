#pragma once

#include <QList>
#include <QString>

class QRadioButton;
class QWidget;

namespace korva::ui {

// Window layouts are given in twips: 15 twips to a pixel at 96 dpi.
constexpr int twips(int value)
{
    return value / 15;
}

// Places a window in the middle of its screen, optionally moved by an offset
// in twips (the crew list sits 500 twips right and down of the centre).
void centerOnScreen(QWidget *window, int offsetXTwips = 0, int offsetYTwips = 0);

// The program's mouse pointer: the hourglass while a window loads or a
// document is built. One setting for the whole program, not a stack.
enum class MousePointer { Default, Hourglass };
void setMousePointer(MousePointer pointer);
MousePointer mousePointer();

// Lets pending events run (the windows yield to the user interface part way
// through long steps).
void doEvents();

// Moves the focus from a control to the next one in tab order, as a Tab key
// press would.
void focusNextControl(QWidget *from);

// Feeds text to a control as typed keys, one key press per character, then
// optionally a Tab. The characters are delivered literally: none of them is
// read as a command ("{", "+", "^", "%" and "~" arrive as themselves).
void sendKeys(QWidget *target, const QString &text, bool thenTab = false);

// The index of the checked button of an option group, or -1 when none is.
int checkedIndex(const QList<QRadioButton *> &options);

} // namespace korva::ui
