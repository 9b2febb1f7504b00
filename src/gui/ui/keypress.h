#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace korva::ui {

// The key-press step of a control: the handler sees the character code of
// each typed key (13 for Enter, 8 for backspace) and may change it, for
// example to its capital, or set it to 0 to drop the key. Keys that type no
// character (arrows, function keys) never reach the handler.
class KeyPressFilter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(int &keyAscii)>;
    static KeyPressFilter *install(QWidget *control, Handler handler);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyPressFilter(QWidget *control, Handler handler);
    Handler m_handler;
    bool m_resending = false;
};

// True for the keys a number box accepts: a digit, backspace (8), "-" and ".".
bool isNumericKey(int keyAscii);

// Handlers for the common cases.
void upperCaseKey(int &keyAscii);
// Only the keys a number box accepts (digits, "-", ".", backspace).
void numericKeyOnly(int &keyAscii);

} // namespace korva::ui
