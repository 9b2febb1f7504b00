#include "core/helpers.h"

#include "core/shared.h"
#include "data/database.h"

using namespace Qt::StringLiterals;

namespace korva {

QString PadZeros(const QString &text, int width)
{
    QString trimmed = text.trimmed();
    if (trimmed.size() < width)
        trimmed.prepend(QString(width - trimmed.size(), u'0'));
    return trimmed;
}

namespace {
bool isNullOrEmptyText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}
} // namespace

QVariant NullToSpace(const QVariant &value)
{
    return isNullOrEmptyText(value) ? QVariant(u" "_s) : value;
}

QVariant NullToZero(const QVariant &value)
{
    return isNullOrEmptyText(value) ? QVariant(0) : value;
}

bool IsNumericKey(int keyAscii)
{
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == '-'
           || keyAscii == '.';
}

QString &RemoveApostrophes(QString &text)
{
    text.remove(u'\'');
    return text;
}

bool ToggleWOCompleted(qint32 number, QString *error)
{
    data::Database db;
    if (!db.open(data::korvaPath(shared().ProgramFolder))) {
        if (error)
            *error = db.errorText();
        return false;
    }
    data::SqlStatement statement(u"UPDATE WorkOrders SET Completed=NOT Completed WHERE Wo_Number="_s);
    statement.bind(number);
    if (!db.run(statement)) {
        if (error)
            *error = db.errorText();
        return false;
    }
    return true;
}

} // namespace korva
