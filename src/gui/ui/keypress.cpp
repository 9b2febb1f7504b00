#include "ui/keypress.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace korva::ui {

KeyPressFilter::KeyPressFilter(QWidget *control, Handler handler)
    : QObject(control), m_handler(std::move(handler))
{
}

KeyPressFilter *KeyPressFilter::install(QWidget *control, Handler handler)
{
    auto *filter = new KeyPressFilter(control, std::move(handler));
    control->installEventFilter(filter);
    return filter;
}

bool KeyPressFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_resending)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    int code = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        code = 13;
    else if (key->key() == Qt::Key_Backspace)
        code = 8;
    else if (key->key() == Qt::Key_Escape)
        code = 27;
    else if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32)
        code = key->text().at(0).unicode();
    if (code == 0)
        return false;

    int changed = code;
    m_handler(changed);
    if (changed == code)
        return false;
    if (changed == 0)
        return true; // dropped
    // Deliver the changed character in place of the typed one.
    QKeyEvent replacement(QEvent::KeyPress, key->key(), key->modifiers(),
                          QString(QChar(char16_t(changed))));
    m_resending = true;
    QCoreApplication::sendEvent(watched, &replacement);
    m_resending = false;
    return true;
}

bool isNumericKey(int keyAscii)
{
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == '-' ||
           keyAscii == '.';
}

void upperCaseKey(int &keyAscii)
{
    if (keyAscii > 31)
        keyAscii = QChar(char16_t(keyAscii)).toUpper().unicode();
}

void numericKeyOnly(int &keyAscii)
{
    if (!isNumericKey(keyAscii))
        keyAscii = 0;
}

} // namespace korva::ui
