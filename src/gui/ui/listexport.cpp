#include "ui/listexport.h"

#include "ui/dialogs.h"
#include "ui/reportviewer.h"
#include "ui/window.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva::ui {

namespace {

struct FileType {
    QString filter;
    QString suffix;
    reports::ExportFormat format;
};

const QList<FileType> &fileTypes()
{
    static const QList<FileType> types = {
        {u"CSV (*.csv)"_s, u".csv"_s, reports::ExportFormat::Csv},
        {u"JSON (*.json)"_s, u".json"_s, reports::ExportFormat::Json},
        {u"Open311 JSON (*.json)"_s, u".json"_s, reports::ExportFormat::Open311},
    };
    return types;
}

} // namespace

void exportRows(data::Database &korva, const data::SqlStatement &statement,
                reports::ExportKind kind, const QString &what, const QString &title)
{
    // The PDF files' folder: exports usually go beside the reports.
    const QString folder = ReportViewer::pdfFolder();
    FileDialogOptions options;
    options.title = u"Where do you want to place the exported file?"_s;
    options.directory = folder;
    options.fileName = ReportViewer::datedName(what) + u".csv"_s;
    QStringList filters;
    for (const FileType &type : fileTypes())
        filters << type.filter;
    options.filter = filters.join(u";;"_s);
    options.defaultSuffix = u"csv"_s;
    QString chosen;
    QString name = saveFileDialog(options, &chosen);
    if (name.trimmed().isEmpty())
        return;

    FileType type = fileTypes().constFirst();
    for (const FileType &each : fileTypes()) {
        if (each.filter == chosen)
            type = each;
    }
    // The suffix of the type chosen: the offered ".csv" becomes ".json" when
    // JSON was chosen without the name being changed.
    if (!name.endsWith(type.suffix, Qt::CaseInsensitive)) {
        for (const FileType &each : fileTypes()) {
            if (name.endsWith(each.suffix, Qt::CaseInsensitive)) {
                name.chop(each.suffix.size());
                break;
            }
        }
        name += type.suffix;
    }
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(folder).absoluteFilePath(name);
    const QString shown = QFileInfo(path).fileName();

    if (QFileInfo::exists(path)) {
        const Answer answer =
            msgBox(shown + u" already exists! Overwrite it?"_s, u"Overwrite File?"_s,
                   Buttons::YesNo, Icon::Exclamation, Answer::No);
        if (answer != Answer::Yes)
            return;
    }

    setMousePointer(MousePointer::Hourglass);
    qint64 rows = 0;
    const data::Result result =
        reports::exportRecordsToFile(korva, statement, kind, type.format, path, &rows);
    setMousePointer(MousePointer::Default);
    if (!result) {
        msgBox(u"The list could not be exported to "_s + shown + u".\r\n\r\n"_s + result.error,
               title, Buttons::Ok, Icon::Exclamation);
        return;
    }
    msgBox(shown + u" created!"_s, u"File Exported"_s, Buttons::Ok, Icon::Information);
}

} // namespace korva::ui
