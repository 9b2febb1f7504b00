#include "benchsupport.h"

#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "ui/dialogs.h"

#include <QDir>
#include <cstdio>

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

void openAsProgramFolder(const QString &folder)
{
    setProgramFolderOverride(folder);
    shared().ProgramFolder = folder;
    ui::script::enable();
}

int finishWindowBenchmark()
{
    forms::closeAll();
    if (ui::script::shown().isEmpty())
        return 0;
    std::fprintf(stderr, "a message box appeared during the benchmark: %s\n",
                 qPrintable(ui::script::last().text));
    return 1;
}

} // namespace korva::bench
