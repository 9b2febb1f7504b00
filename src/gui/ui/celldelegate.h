#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace korva::ui {

// Paints a grid's cells as the style's own item delegate does, but draws each
// text from glyphs shaped once: a screen of a long list repeats the same
// streets, dates and codes, and laying out every cell's text anew on every
// paint costs most of a search's time. Cells the style must lay out itself
// (icons, check boxes, wrapped or several-line texts) take the standard path.
//
// An optional format turns each value into its text (formatValue()).
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(QObject *parent = nullptr, QString format = {});

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    // The names of a "CODE" column's codes.
    void setCodeNames(const QHash<QString, QString> &names);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Shaped texts held now (for tests).
    qsizetype cachedTexts() const { return m_texts.size(); }

private:
    const QStaticText &shaped(const QString &text, const QFont &font, int width,
                              Qt::TextElideMode elide) const;

    QString m_format;
    QHash<QString, QString> m_names;
    // Keyed by the text and, for an elided text, the width it was cut to.
    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_font; // the font the held texts were shaped in
};

} // namespace korva::ui
