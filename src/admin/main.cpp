#include "command.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// korva-admin says what went wrong in its own words on standard error. Qt's
// notes about the session it runs in (no runtime folder under cron, say)
// would only clutter what a script reads there; real failures still show.
QtMessageHandler g_qtHandler = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && g_qtHandler)
        g_qtHandler(type, context, message);
}

} // namespace

// korva-admin: the command line that creates and looks after KORVA's
// database files. The program itself never creates them.
int main(int argc, char *argv[])
{
    g_qtHandler = qInstallMessageHandler(&quietMessages);
    // Reports, forms, the dashboard and the manual measure and draw text with
    // fonts, which takes Qt's GUI part (no widgets); korva-admin shows no
    // window, so it needs no screen. The other commands need Qt Core alone.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    if (korva::admin::qtPartFor(given) == korva::admin::QtPart::Gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(u"korva-admin"_s);

    QTextStream out(stdout);
    QTextStream err(stderr);
    korva::admin::Console console{out, err};
    const int exitCode = korva::admin::dispatch(QCoreApplication::arguments(), console);
    out.flush();
    err.flush();
    return exitCode;
}
