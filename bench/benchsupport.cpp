#include "benchsupport.h"

#include "data/programfolder.h"
#include "data/schema.h"
#include "ui/datagrid.h"
#include "ui/dialogs.h"
#include "ui/pagedquerymodel.h"
#include "ui/windowregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStyledItemDelegate>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korva::bench {

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TownFolder::TownFolder() : m_path(qEnvironmentVariable("KORVA_BENCH_TOWN"))
{
    if (m_path.isEmpty()) {
        m_temporary = std::make_unique<QTemporaryDir>();
        m_path = m_temporary->path();
    } else {
        QDir().mkpath(m_path);
    }
}

bool makeTown(const QString &folder, const data::DemoSize &size, QString *error)
{
    if (QFile::exists(data::korvaPath(folder)))
        return true; // reused
    return data::createEmptyDatabases(folder, error) && data::generateDemoData(folder, size, error);
}

qint64 makeTownApart(const QString &folder, const data::DemoSize &size)
{
    QElapsedTimer timer;
    timer.start();
    if (QFile::exists(data::korvaPath(folder)))
        return timer.elapsed(); // reused
    const pid_t child = fork();
    if (child == 0) {
        int argc = 1;
        char name[] = "bench_town";
        char *argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        QString error;
        const bool made = makeTown(folder, size, &error);
        if (!made)
            std::fprintf(stderr, "cannot make the town: %s\n", qPrintable(error));
        std::fflush(stderr);
        _exit(made ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot make the town in %s\n", qPrintable(folder));
        return -1;
    }
    return timer.elapsed();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

qint64 readFirstScreen(ui::DataGrid *grid, int rows)
{
    qint64 characters = 0;
    ui::PagedQueryModel *model = grid->queryModel();
    rows = qMin(rows, model->rowCount());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            const QVariant value = model->index(row, column).data();
            auto *delegate =
                qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(column));
            characters +=
                (delegate ? delegate->displayText(value, QLocale()) : value.toString()).size();
        }
    }
    return characters;
}

void openAsProgramFolder(const QString &folder)
{
    setProgramFolderOverride(folder);
    ui::script::enable();
}

int finishWindowBenchmark()
{
    windows::closeAll();
    if (ui::script::shown().isEmpty())
        return 0;
    std::fprintf(stderr, "a message box appeared during the benchmark: %s\n",
                 qPrintable(ui::script::last().text));
    return 1;
}

} // namespace korva::bench
