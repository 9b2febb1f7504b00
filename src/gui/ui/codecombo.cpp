#include "ui/codecombo.h"

#include "data/codetables.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::ui {

CodeComboBox::CodeComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT codeChanged(); });
}

bool CodeComboBox::fill(data::Database &db, const data::SqlStatement &query)
{
    clear();
    QSqlQuery rows = db.exec(query);
    if (!rows.isActive())
        return false;
    while (rows.next())
        addCode(rows.value(data::codetables::column::code),
                rows.value(data::codetables::column::itemData).toString());
    setCurrentIndex(-1);
    return true;
}

void CodeComboBox::addCode(const QVariant &code, const QString &itemData)
{
    addItem(itemData, code);
}

QVariant CodeComboBox::code() const
{
    if (currentIndex() < 0)
        return QVariant();
    return currentData();
}

void CodeComboBox::setCode(const QVariant &code)
{
    if (code.isNull() || !code.isValid()) {
        setCurrentIndex(-1);
        return;
    }
    // Codes are stored as text in some tables and as numbers in others.
    const QString wanted = code.toString().trimmed();
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString().trimmed() == wanted) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

} // namespace korva::ui
