#include "admin/command.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

// korva-admin: the command line that creates and looks after KORVA's
// database files. The program itself never creates them.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"korva-admin"_s);

    QTextStream out(stdout);
    QTextStream err(stderr);
    korva::admin::Console console{out, err};
    const int exitCode = korva::admin::dispatch(QCoreApplication::arguments(), console);
    out.flush();
    err.flush();
    return exitCode;
}
