#pragma once

#include "ui/form.h"

#include <QList>

class QLabel;
class QPushButton;

namespace korva {

// "Import Streets from an Excel CSV File": adds the names of the first column
// of a CSV file to the street list. Opened from the street list, which it
// shows again however it closes.
class StreetImport : public ui::Form
{
    Q_OBJECT
public:
    StreetImport();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void onFindAndImportClicked();

    QList<QLabel *> explanationLabels; // (0) what the import does, (1) that names are added
    QLabel *commaWarningLabel;
    QPushButton *importButton;
    QPushButton *exitButton;
};

} // namespace korva
