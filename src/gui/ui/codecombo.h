#pragma once

#include "data/database.h"

#include <QComboBox>
#include <QVariant>

namespace korva::ui {

// A drop-down list filled from a code table: it shows each row's ItemData
// text and stores its Code. Its value (the USER property, for bound controls)
// is the chosen Code, or Null when nothing is chosen.
class CodeComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QVariant code READ code WRITE setCode NOTIFY codeChanged USER true)
public:
    explicit CodeComboBox(QWidget *parent = nullptr);

    // Fills the list from a query returning the columns Code and ItemData.
    bool fill(data::Database &db, const data::SqlStatement &query);
    void addCode(const QVariant &code, const QString &itemData);

    QVariant code() const;
    void setCode(const QVariant &code);

Q_SIGNALS:
    void codeChanged();
};

} // namespace korva::ui
