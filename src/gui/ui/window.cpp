#include "ui/window.h"

#include <QRadioButton>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace korva::ui {

namespace {
MousePointer g_pointer = MousePointer::Default;
}

void centerOnScreen(QWidget *window, int offsetXTwips, int offsetYTwips)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size().isValid() && window->isVisible()
                           ? window->frameGeometry().size()
                           : window->size();
    const int left = area.left() + (area.width() - size.width()) / 2 + twips(offsetXTwips);
    const int top = area.top() + (area.height() - size.height()) / 2 + twips(offsetYTwips);
    window->move(left, top);
}

void setMousePointer(MousePointer pointer)
{
    if (pointer == g_pointer)
        return;
    if (pointer == MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    g_pointer = pointer;
}

MousePointer mousePointer()
{
    return g_pointer;
}

void doEvents()
{
    QCoreApplication::processEvents();
}

void focusNextControl(QWidget *from)
{
    if (!from)
        return;
    // A control's inner parts (the line edit of a combo box) share its place
    // in the tab order.
    QWidget *start = from->focusProxy() ? from->focusProxy() : from;
    QWidget *next = start->nextInFocusChain();
    while (next && next != start) {
        if (next->isVisibleTo(next->window()) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy() &&
            next->window() == from->window() && !from->isAncestorOf(next) && next != from) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
        next = next->nextInFocusChain();
    }
}

void sendKeys(QWidget *target, const QString &text, bool thenTab)
{
    QPointer<QWidget> guard(target);
    for (const QChar ch : text) {
        // Each character becomes one key press with that character as its text.
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch)));
    }
    if (thenTab) {
        // Queued behind the characters, so it happens after they were typed.
        QMetaObject::invokeMethod(
            target,
            [guard] {
                if (guard)
                    focusNextControl(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                 : guard.data());
            },
            Qt::QueuedConnection);
    }
}

int checkedIndex(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return i;
    }
    return -1;
}

} // namespace korva::ui
