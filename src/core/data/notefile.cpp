#include "data/notefile.h"

#include "data/writeproblem.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace korva::data {

bool writeNote(const QString &path, const QString &text, QString *error)
{
    QString why;
    if (writeWholeFile(path, text.toUtf8(), &why))
        return true;
    *error = u"The file %1 cannot be written: %2."_s.arg(QDir::toNativeSeparators(path), why);
    return false;
}

QString noteHeading(const QString &path)
{
    QFile note(path);
    if (!note.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(note.readLine()).trimmed();
}

} // namespace korva::data
