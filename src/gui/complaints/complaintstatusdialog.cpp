#include "complaints/complaintstatusdialog.h"

#include "data/clock.h"
#include "data/values.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// The status code a stored text names: a whole number from 0 to 5, or -1
// for anything else (none, another number, text).
int storedStatusCode(const std::optional<QString> &stored)
{
    if (!stored)
        return -1;
    bool ok = false;
    const int code = stored->trimmed().toInt(&ok);
    return ok && code >= 0 && code <= 5 ? code : -1;
}

} // namespace

ComplaintStatusDialog::ComplaintStatusDialog()
{
    setObjectName(u"frmComplaintStatus"_s);
    setWindowTitle(u"Change Complaint Status"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    numberLabel = new QLabel(u"Complaint #"_s, this);
    numberLabel->setObjectName(u"Label1"_s);
    addressLabel = new QLabel(u"Address"_s, this);
    addressLabel->setObjectName(u"Label2"_s);
    QFont heading = numberLabel->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    numberLabel->setFont(heading);
    addressLabel->setFont(heading);
    numberLabel->setStyleSheet(u"color: #8a1a1a;"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->addWidget(numberLabel);
    layout->addWidget(addressLabel);
    layout->addSpacing(8);
    const QStringList captions = {
        u"0. Not Inspected"_s,
        u"1. Inspected, Not a public tree"_s,
        u"2. Inspected, No Action Necessary"_s,
        u"3. Inspected, Needs WO(s)"_s,
        u"4. Inspected, Status Undetermined"_s,
        u"5. Closed"_s,
    };
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions[i], this);
        option->setObjectName(u"optStatus(%1)"_s.arg(i));
        statusOptions << option;
        layout->addWidget(option);
    }
    layout->addSpacing(8);
    inspectedCheck = new QCheckBox(u"Check here to set an inspection date"_s, this);
    inspectedCheck->setObjectName(u"Check1"_s);
    inspectionPicker = new ui::DatePicker(this, u"MM/dd/yyyy"_s);
    inspectionPicker->setObjectName(u"DTPicker1"_s);
    QSizePolicy keep = inspectionPicker->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    inspectionPicker->setSizePolicy(keep);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(inspectedCheck);
    dateRow->addWidget(inspectionPicker);
    dateRow->addStretch(1);
    layout->addLayout(dateRow);
    layout->addSpacing(8);
    doneButton = new QPushButton(u"&Done"_s, this);
    doneButton->setObjectName(u"cmdDone"_s);
    doneButton->setMinimumSize(110, 32);
    doneButton->setDefault(true);
    cancelButton = new QPushButton(u"Cancel"_s, this);
    cancelButton->setObjectName(u"cmdCancel"_s);
    cancelButton->setMinimumSize(110, 32);
    setCancelButton(cancelButton);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(doneButton);
    buttonRow->addWidget(cancelButton);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    setFixedSize(sizeHint().expandedTo(QSize(ui::twips(5400), 0)));

    connect(inspectedCheck, &QCheckBox::toggled, inspectionPicker, &QWidget::setVisible);
    connect(doneButton, &QPushButton::clicked, this, &ComplaintStatusDialog::onDoneClicked);
    // Leaves as the close box does: nothing is written.
    connect(cancelButton, &QPushButton::clicked, this, &ComplaintStatusDialog::close);
}

ComplaintStatusDialog::~ComplaintStatusDialog() = default;

int ComplaintStatusDialog::chosenStatus() const
{
    for (int i = 0; i < statusOptions.size(); ++i) {
        if (statusOptions[i]->isChecked())
            return i;
    }
    return -1;
}

void ComplaintStatusDialog::reclassify(complaints::ComplaintStore &store, qint64 complaintId)
{
    m_store = &store;
    m_complaintId = complaintId;
    showModal();
}

void ComplaintStatusDialog::onLoad()
{
    ui::centerOnScreen(this);
    m_row.reset();
    if (m_store && !m_store->readStatus(m_complaintId, &m_row))
        m_row.reset();
    if (!m_row) {
        // The row is gone (or unreadable): the dialog does not appear.
        close();
        return;
    }
    numberLabel->setText(u"Complaint # "_s + QString::number(m_row->complaintId));
    addressLabel->setText(m_row->addressNum.trimmed() + u" "_s + m_row->street);
    const int code = storedStatusCode(m_row->status);
    if (code >= 0)
        statusOptions[code]->setChecked(true);
    inspectionPicker->hide();
    const QDateTime inspected = m_row->inspectionDate.value_or(QDateTime());
    if (!inspected.isValid()) {
        inspectionPicker->setDateTime(Clock::now());
    } else {
        inspectedCheck->setChecked(true);
        inspectionPicker->show();
        inspectionPicker->setDateTime(inspected);
    }
}

void ComplaintStatusDialog::onDoneClicked()
{
    // Without a chosen option the stored status stays as it is.
    const int code = chosenStatus();
    const data::Result saved = m_store->saveStatus(
        *m_row, code >= 0 ? std::optional<int>(code) : std::nullopt,
        inspectedCheck->isChecked() ? std::optional<QDateTime>(inspectionPicker->dateTime())
                                    : std::nullopt,
        Clock::now());
    if (!saved) {
        ui::msgBox(u"The status could not be saved; the complaint is as it was.\r\n\r\n"_s +
                       saved.error,
                   u"Change Complaint Status"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    Q_EMIT statusSaved();
    close();
}

} // namespace korva
