#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace korva::data {

// An SQL statement as fixed text with "?" placeholders plus the values bound
// to them, in order. Query builders hand these around instead of text with
// values pasted in, so no user input ever changes what a statement does.
struct SqlStatement {
    QString text;
    QVariantList values;

    SqlStatement() = default;
    explicit SqlStatement(QString fixedText) : text(std::move(fixedText)) {}

    // Appends a fixed fragment of SQL text.
    SqlStatement &add(const QString &fragment)
    {
        text += fragment;
        return *this;
    }
    // Appends a placeholder and binds the value to it.
    SqlStatement &bind(const QVariant &value)
    {
        text += QLatin1Char('?');
        values.append(value);
        return *this;
    }
    // Appends another statement (its text and its values).
    SqlStatement &append(const SqlStatement &other)
    {
        text += other.text;
        values += other.values;
        return *this;
    }

    bool operator==(const SqlStatement &) const = default;
};

// A text to be matched literally by LIKE ... ESCAPE '\': its "\", "%" and
// "_" are escaped.
inline QString likeLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

// A name for the SQL text where it cannot be bound (a table, a schema, a
// role): in double quotes, a double quote in it doubled, so whatever it holds
// stays one name.
inline QString quotedIdentifier(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace korva::data
