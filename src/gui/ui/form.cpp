#include "ui/form.h"

#include "ui/manualwindow.h"
#include "ui/pagedquerymodel.h"
#include "ui/windowregistry.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace korva::ui {

namespace {
QPointer<Form> g_lastActivated;
}

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // F1 opens the manual at this window's page (the page of the window it
    // sits in, should it be part of another).
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    const auto openManual = [this] { ManualWindow::openFor(window()->objectName()); };
    connect(help, &QShortcut::activated, this, openManual);
    connect(help, &QShortcut::activatedAmbiguously, this, openManual);
}

Form::~Form() = default;

Form *Form::lastActivated()
{
    return g_lastActivated.data();
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    onLoad();
}

void Form::showForm()
{
    load();
    if (m_unloading)
        return;
    show();
    raise();
    activateWindow();
}

void Form::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    QPointer<Form> self(this);
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    showForm();
    if (self && isVisible())
        loop.exec();
}

void Form::showReturnWindow(bool createMenu)
{
    if (m_returnWindow)
        m_returnWindow->showForm();
    else if (Form *menu = windows::mainMenu(createMenu))
        menu->showForm();
}

void Form::unloadForm()
{
    close();
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && g_lastActivated != this) {
        g_lastActivated = this;
        if (!windows::programEnding()) {
            onActivate();
            Q_EMIT activated();
        }
    }
    return QWidget::event(event);
}

void Form::releaseQueries()
{
    // Grids hold open queries on the window's connections; they go before the
    // connections do, which are members released right after.
    const auto models = findChildren<PagedQueryModel *>();
    for (PagedQueryModel *model : models)
        model->clear();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (windows::programEnding() || m_unloading) {
        event->accept();
        releaseQueries();
        return;
    }
    if (!onQueryUnload()) {
        event->ignore();
        return;
    }
    m_unloading = true;
    event->accept();
    onUnload();
    releaseQueries();
    Q_EMIT unloaded();
}

void Form::pressFromKeyboard(QAbstractButton *button)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    const QPointer<QAbstractButton> pressed(button);
    button->setFocus(Qt::ShortcutFocusReason);
    // A check that ran as the focus left its control may have kept the
    // focus there (or closed the window): then nothing is pressed.
    if (pressed && pressed->window()->focusWidget() == pressed && pressed->isEnabled())
        pressed->click();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!isDialog())
            break;
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (focused && focused->isVisible() && focused->isEnabled()) {
            focused->click();
            return;
        }
        const auto buttons = findChildren<QPushButton *>();
        for (QPushButton *each : buttons) {
            if (each->isDefault() && each->isVisible() && each->isEnabled()) {
                pressFromKeyboard(each);
                return;
            }
        }
        break;
    }
    case Qt::Key_Escape:
        if (m_cancelButton) {
            pressFromKeyboard(m_cancelButton);
            return;
        }
        if (isDialog()) {
            close();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace korva::ui
