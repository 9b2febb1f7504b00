#include "ui/opendocument.h"

#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korva {

void openDocument(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui::msgBox(u"Cannot Locate the file:\r"_s + QDir::toNativeSeparators(path),
                   u"File Not Found"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolute))) {
        // The clerk can still open the file by hand: say where it is.
        ui::msgBox(u"Unable to execute or display this type of file.\r\n\r\n"
                   "The file is saved at:\r\n"_s +
                       QDir::toNativeSeparators(absolute),
                   QDir::toNativeSeparators(path), ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

} // namespace korva
