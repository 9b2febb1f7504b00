#include "ui/form.h"

#include "ui/pagedquerymodel.h"
#include "ui/windowregistry.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

namespace korva::ui {

namespace {
QPointer<Form> g_lastActivated;
}

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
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

} // namespace korva::ui
