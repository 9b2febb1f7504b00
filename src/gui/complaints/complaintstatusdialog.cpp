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
// for anything else (Null, another number, text).
int storedStatusCode(const QVariant &stored)
{
    if (stored.isNull())
        return -1;
    bool ok = false;
    const int code = stored.toString().trimmed().toInt(&ok);
    return ok && code >= 0 && code <= 5 ? code : -1;
}

} // namespace

ComplaintStatusDialog::ComplaintStatusDialog()
{
    setObjectName(u"frmComplaintStatus"_s);
    setWindowTitle(u"Change Complaint Status"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(u"Complaint #"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label2 = new QLabel(u"Address"_s, this);
    Label2->setObjectName(u"Label2"_s);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    Label1->setFont(heading);
    Label2->setFont(heading);
    Label1->setStyleSheet(u"color: #8a1a1a;"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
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
        optStatus << option;
        layout->addWidget(option);
    }
    layout->addSpacing(8);
    Check1 = new QCheckBox(u"Check here to set an inspection date"_s, this);
    Check1->setObjectName(u"Check1"_s);
    DTPicker1 = new ui::DatePicker(this, u"MM/dd/yyyy"_s);
    DTPicker1->setObjectName(u"DTPicker1"_s);
    QSizePolicy keep = DTPicker1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    DTPicker1->setSizePolicy(keep);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(Check1);
    dateRow->addWidget(DTPicker1);
    dateRow->addStretch(1);
    layout->addLayout(dateRow);
    layout->addSpacing(8);
    cmdDone = new QPushButton(u"&Done"_s, this);
    cmdDone->setObjectName(u"cmdDone"_s);
    cmdDone->setMinimumSize(110, 32);
    cmdDone->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setMinimumSize(110, 32);
    setCancelButton(cmdCancel);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdDone);
    buttonRow->addWidget(cmdCancel);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    setFixedSize(sizeHint().expandedTo(QSize(ui::twips(5400), 0)));

    connect(Check1, &QCheckBox::toggled, DTPicker1, &QWidget::setVisible);
    connect(cmdDone, &QPushButton::clicked, this, &ComplaintStatusDialog::onDoneClicked);
    // Leaves as the close box does: nothing is written.
    connect(cmdCancel, &QPushButton::clicked, this, &ComplaintStatusDialog::close);
}

ComplaintStatusDialog::~ComplaintStatusDialog() = default;

int ComplaintStatusDialog::chosenStatus() const
{
    for (int i = 0; i < optStatus.size(); ++i) {
        if (optStatus[i]->isChecked())
            return i;
    }
    return -1;
}

void ComplaintStatusDialog::reclassify(complaints::ComplaintStore &store,
                                       const QVariant &complaintId)
{
    m_store = &store;
    m_complaintId = complaintId;
    showModal();
}

void ComplaintStatusDialog::onLoad()
{
    ui::centerOnScreen(this);
    const QVariant id = m_complaintId;
    m_row.reset();
    if (m_store && !id.isNull() && !m_store->readStatus(id, &m_row))
        m_row.reset();
    if (!m_row) {
        // The row is gone (or unreadable): the dialog does not appear.
        close();
        return;
    }
    Label1->setText(u"Complaint # "_s + m_row->complaintId.toString());
    Label2->setText(m_row->addressNum.toString().trimmed() + u" "_s + m_row->street.toString());
    const int code = storedStatusCode(m_row->status);
    if (code >= 0)
        optStatus[code]->setChecked(true);
    DTPicker1->hide();
    const QDateTime inspected = data::toDateTime(m_row->inspectionDate);
    if (!inspected.isValid()) {
        DTPicker1->setDateTime(Clock::now());
    } else {
        Check1->setChecked(true);
        DTPicker1->show();
        DTPicker1->setDateTime(inspected);
    }
}

void ComplaintStatusDialog::onDoneClicked()
{
    // Without a chosen option the stored status stays as it is.
    const int code = chosenStatus();
    const data::Result saved = m_store->saveStatus(
        *m_row, code >= 0 ? std::optional<int>(code) : std::nullopt,
        Check1->isChecked() ? std::optional<QDateTime>(DTPicker1->dateTime()) : std::nullopt,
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
