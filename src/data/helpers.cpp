#include "data/helpers.h"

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
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == '-' ||
           keyAscii == '.';
}

QString &RemoveApostrophes(QString &text)
{
    text.remove(u'\'');
    return text;
}

} // namespace korva
