#include "streets/streetimport.h"

#include "data/programfolder.h"
#include "streets/csvimport.h"
#include "streets/streetlist.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

template <class W>
W *placed(W *control, const QString &name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
    return control;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Files shorter than this are done before a progress bar could be read.
constexpr int kProgressFromLines = 2000;

} // namespace

StreetImport::StreetImport()
{
    setObjectName(u"frmImportStreets"_s);
    setWindowTitle(u"Import Streets from an Excel CSV File"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Laid out in twips for an 8-point face; Liberation Sans has Arial's metrics.
    setFont(QFont(u"Liberation Sans"_s, 8));
    setFixedSize(ui::twips(8760), ui::twips(4200));

    explanationLabels
        << placed(boldLabel(u"This will allow you to import a list of streets from an Excel CSV "
                            "(Comma Separated Values) file.   See the KORVA manual for "
                            "instructions on how to created this file.   The StreetNames MUST "
                            "be in the FIRST column of the file - any other columns are "
                            "ignored."_s,
                            this),
                  u"Label1(0)"_s, 405, 315, 7950, 705)
        << placed(boldLabel(u"Street names imported here are ADDED to any existing Street names "
                            "already in your KORVA street list.  An attempt is made to check for "
                            "and exclude EXACT duplicates. You will need to scan your street "
                            "list to make sure that any unintended duplicates caused by small "
                            "misspellings or non-stardardization are deleted."_s,
                            this),
                  u"Label1(1)"_s, 390, 1155, 7950, 930);
    commaWarningLabel =
        placed(boldLabel(u"Please review your Excel file to make sure that there are NO COMMAS "
                         "within a Street Name as this may confuse the import routine!"_s,
                         this),
               u"Label2"_s, 375, 2250, 7905, 600);
    importButton = placed(new QPushButton(u"Find CSV file and Import the Data"_s, this),
                          u"cmdDoIt"_s, 1800, 3150, 3465, 630);
    exitButton = placed(new QPushButton(u"E&xit"_s, this), u"cmdExit"_s, 6225, 3150, 1230, 630);

    connect(importButton, &QPushButton::clicked, this, &StreetImport::onFindAndImportClicked);
    connect(exitButton, &QPushButton::clicked, this, &StreetImport::unloadForm);
}

void StreetImport::onLoad()
{
    ui::centerOnScreen(this);
}

void StreetImport::onUnload()
{
    windows::show<StreetList>();
}

void StreetImport::onFindAndImportClicked()
{
    ui::FileDialogOptions options;
    options.title = u"Open"_s;
    options.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Both spellings: file names are case-sensitive here.
    options.filter = u"Excel CSV Files (*.CSV *.csv)"_s;
    const QString path = ui::openFileDialog(options);
    if (path.isEmpty()) {
        ui::msgBox(streets::importCancelledText(), streets::kImportCancelledTitle, ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }

    ui::setMousePointer(ui::MousePointer::Hourglass);
    QProgressDialog *progress = nullptr;
    const auto report = [this, &progress](int done, int total) {
        if (total < kProgressFromLines)
            return;
        if (!progress) {
            progress =
                new QProgressDialog(u"Importing street names..."_s, QString(), 0, total, this);
            progress->setObjectName(u"prgImport"_s);
            progress->setWindowTitle(windowTitle());
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setCancelButton(nullptr);
            progress->setMinimumDuration(500);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        progress->setValue(done);
    };
    const streets::ImportResult result = streets::importStreets(programFolder(), path, report);
    delete progress;
    ui::setMousePointer(ui::MousePointer::Default);

    if (result.ok)
        ui::msgBox(streets::importDoneText(result.imported), streets::kImportDoneTitle,
                   ui::Buttons::Ok, ui::Icon::Information);
    else
        ui::msgBox(streets::importFailedText(result), streets::kImportCancelledTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
}

} // namespace korva
