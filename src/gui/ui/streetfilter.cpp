#include "ui/streetfilter.h"

#include "streets/streetstore.h"
#include "ui/autocomplete.h"
#include "ui/dialogs.h"
#include "ui/keypress.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

// ---------------------------------------------------------------- StreetCombo

StreetCombo::StreetCombo(QComboBox *combo, Check check, QObject *parent)
    : QObject(parent ? parent : combo), m_combo(combo), m_check(check)
{
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // The type-ahead completes from the list itself; Qt's own completer would
    // fight it.
    m_combo->setCompleter(nullptr);
    m_combo->setMaxVisibleItems(20);
    installStreetTypeAhead(m_combo);
    m_combo->installEventFilter(this);
}

bool StreetCombo::openStreets(const QString &folder)
{
    m_error.clear();
    if (!data::openStreets(m_streets, folder)) {
        m_error = m_streets.errorText();
        return false;
    }
    return true;
}

bool StreetCombo::fillStreetCombo()
{
    m_error.clear();
    QStringList names;
    if (const data::Result read = streets::StreetStore(m_streets).names(&names); !read) {
        m_error = read.error;
        return false;
    }
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    m_combo->addItems(names);
    // Adding to an empty list makes its first entry current: the text starts empty.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(QString());
    return true;
}

bool StreetCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_combo && event->type() == QEvent::FocusOut && !m_checking) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening the list, or another window (a message box, another
        // program) coming to the front, is not leaving the drop-down.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !windows::programEnding())
            checkStreet();
    }
    return false;
}

void StreetCombo::checkStreet()
{
    if (m_checking)
        return;
    m_checking = true;
    switch (m_check) {
    case Check::Search: searchCheck(); break;
    case Check::Report: reportCheck(); break;
    case Check::Editor: editorCheck(); break;
    }
    m_checking = false;
    Q_EMIT checked();
}

std::optional<bool> StreetCombo::onFile(const QString &trimmed)
{
    std::optional<QString> listed;
    if (const data::Result read = streets::StreetStore(m_streets).findListed(trimmed, &listed);
        !read) {
        ui::msgBox(u"The street list could not be read.\r\n\r\n"_s + read.error, u"Street List"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return std::nullopt;
    }
    return listed.has_value();
}

void StreetCombo::refocus()
{
    m_combo->setFocus(Qt::OtherFocusReason);
}

void StreetCombo::searchCheck()
{
    const auto found = onFile(m_combo->currentText().trimmed());
    if (!found)
        return;
    if (!*found)
        setComboNoMatch(m_combo, true);
    if (!m_combo->currentText().isEmpty() && comboNoMatch(m_combo)) {
        ui::msgBox(u"The street name you have entered is not on file"_s, u"Invalid street"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        m_combo->setEditText(QString());
        refocus();
        return;
    }
    setComboNoMatch(m_combo, false);
    Q_EMIT accepted();
}

void StreetCombo::reportCheck()
{
    ui::doEvents();
    if (!m_combo->currentText().isEmpty() && comboNoMatch(m_combo)) {
        ui::msgBox(u"You cannot report on a street which is not in your street list!"_s,
                   u"Report Error"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        m_combo->setEditText(QString());
    }
    setComboNoMatch(m_combo, false);
}

void StreetCombo::editorCheck()
{
    const QString typed = m_combo->currentText();
    const auto found = onFile(typed.trimmed());
    if (!found)
        return;
    if (!*found)
        setComboNoMatch(m_combo, true);
    if (typed.isEmpty() || !comboNoMatch(m_combo))
        return;
    const ui::Answer answer =
        ui::msgBox(u"The street name you entered is NOT in the list.\r\n"
                   "Do you want to add it to the master street list?"_s,
                   typed, ui::Buttons::YesNo, ui::Icon::Question, ui::Answer::No);
    if (answer == ui::Answer::Yes) {
        ui::setMousePointer(ui::MousePointer::Hourglass);
        const bool added = addStreet(typed);
        ui::setMousePointer(ui::MousePointer::Default);
        if (added) {
            // The street is on file now; asking again on the next visit
            // would add it twice.
            setComboNoMatch(m_combo, false);
            Q_EMIT streetAdded(typed);
        } else {
            refocus();
        }
        return;
    }
    Q_EMIT addDeclined();
    setComboNoMatch(m_combo, false);
    refocus();
}

bool StreetCombo::addStreet(const QString &name)
{
    if (const data::Result added = streets::StreetStore(m_streets).add(name); !added) {
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(u"The street name could not be added to the master street list.\r\n\r\n"_s +
                       added.error,
                   u"Street Not Added"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    fillStreetCombo();
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(m_combo->findText(name, Qt::MatchExactly));
    m_combo->setEditText(name);
    return true;
}

// ---------------------------------------------------------------- StreetFilter

namespace {

struct UseRules {
    QString addressCaption;
    QString streetCaption;
    StreetCombo::Check check;
    bool numericRange;
    bool allStreetsLabel;
};

UseRules rulesFor(StreetFilter::Use use)
{
    const QString complaints = u"Location of Tree (Street Name)"_s;
    const QString damaged = u"Location of Damaged Tree (Street Name)"_s;
    switch (use) {
    case StreetFilter::Use::ComplaintSearch:
        return {u"Search Compliants"_s, complaints, StreetCombo::Check::Search, true, true};
    case StreetFilter::Use::ComplaintReport:
        return {u"Search Compliants"_s, complaints, StreetCombo::Check::Report, true, false};
    case StreetFilter::Use::WorkOrderSearch:
        return {u"Search Work Orders"_s, damaged, StreetCombo::Check::Search, false, false};
    case StreetFilter::Use::WorkOrderReport:
        return {u"Search Work Orders"_s, damaged, StreetCombo::Check::Report, false, false};
    case StreetFilter::Use::Inventory:
        return {u"Search PELO"_s, damaged, StreetCombo::Check::Editor, false, false};
    }
    return {};
}

} // namespace

StreetFilter::StreetFilter(Use use, QWidget *parent) : QWidget(parent), m_use(use)
{
    setObjectName(u"StreetFilter"_s);
    const UseRules rules = rulesFor(use);

    m_streetFrame = new QGroupBox(rules.streetCaption, this);
    m_streetFrame->setObjectName(u"frameStreet"_s);
    m_streetCombo = new QComboBox(m_streetFrame);
    m_streetCombo->setObjectName(u"Combo2"_s);
    m_streetCombo->setMinimumWidth(230);
    auto *streetLayout = new QVBoxLayout(m_streetFrame);
    streetLayout->addStretch(1);
    streetLayout->addWidget(m_streetCombo);
    streetLayout->addStretch(1);
    m_street = new StreetCombo(m_streetCombo, rules.check, this);

    // The street frame covers "Searching ALL Streets"; hiding it shows the label.
    auto *streetArea = new QWidget(this);
    streetArea->setObjectName(u"streetArea"_s);
    auto *areaLayout = new QGridLayout(streetArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(m_streetFrame, 0, 0);
    if (rules.allStreetsLabel) {
        m_allStreetsLabel = new QLabel(u"Searching ALL Streets"_s, streetArea);
        m_allStreetsLabel->setObjectName(u"Label2"_s);
        m_allStreetsLabel->setAlignment(Qt::AlignCenter);
        QFont bold = m_allStreetsLabel->font();
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 2);
        m_allStreetsLabel->setFont(bold);
        m_allStreetsLabel->setStyleSheet(u"color: #1a4f8a;"_s);
        m_allStreetsLabel->hide();
        areaLayout->addWidget(m_allStreetsLabel, 0, 0);
    }
    QSizePolicy keep = m_streetFrame->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_streetFrame->setSizePolicy(keep);

    m_addressFrame = new QGroupBox(rules.addressCaption, this);
    m_addressFrame->setObjectName(u"frameAddress"_s);
    const QStringList captions = {u"All "_s, u"All for Selected Street"_s,
                                  u"Address Range for Street"_s};
    auto *addressLayout = new QVBoxLayout(m_addressFrame);
    addressLayout->setSpacing(2);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions[i], m_addressFrame);
        option->setObjectName(u"optAddress(%1)"_s.arg(i));
        m_extentOptions << option;
        addressLayout->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, i] { onExtentClicked(i); });
    }
    m_extentOptions[1]->setChecked(true);

    auto *rangeLayout = new QHBoxLayout;
    rangeLayout->setContentsMargins(20, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(m_addressFrame);
        box->setObjectName(u"txtAddRange(%1)"_s.arg(i));
        box->setMaxLength(10);
        box->setFixedWidth(70);
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        const bool numeric = rules.numericRange;
        ui::KeyPressFilter::install(box, [this, numeric](int &keyAscii) {
            if (keyAscii == 13) {
                keyAscii = 0;
                Q_EMIT searchRequested();
                return;
            }
            if (numeric)
                ui::numericKeyOnly(keyAscii);
        });
        m_rangeEdits << box;
    }
    m_rangeToLabel = new QLabel(u"TO"_s, m_addressFrame);
    m_rangeToLabel->setObjectName(u"Label1"_s);
    QSizePolicy labelPolicy = m_rangeToLabel->sizePolicy();
    labelPolicy.setRetainSizeWhenHidden(true);
    m_rangeToLabel->setSizePolicy(labelPolicy);
    rangeLayout->addWidget(m_rangeEdits[0]);
    rangeLayout->addWidget(m_rangeToLabel);
    rangeLayout->addWidget(m_rangeEdits[1]);
    rangeLayout->addStretch(1);
    addressLayout->addLayout(rangeLayout);

    if (use == Use::Inventory) {
        // The inventory is always searched by street.
        m_extentOptions[0]->hide();
    } else {
        for (QLineEdit *box : std::as_const(m_rangeEdits))
            box->hide();
        m_rangeToLabel->hide();
    }

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(streetArea, 1);
    layout->addWidget(m_addressFrame);

    connect(m_street, &StreetCombo::accepted, this, &StreetFilter::streetAccepted);
}

void StreetFilter::showStreetFrame(bool visible)
{
    m_streetFrame->setVisible(visible);
    if (m_allStreetsLabel)
        m_allStreetsLabel->setVisible(!visible);
}

void StreetFilter::onExtentClicked(int index)
{
    if (m_use == Use::Inventory) {
        // Here the extents show and hide nothing; the street choice clears the range.
        if (index == 1) {
            m_rangeEdits[0]->clear();
            m_rangeEdits[1]->clear();
        }
        Q_EMIT extentChanged(index);
        return;
    }
    if (index == 2) {
        m_rangeEdits[0]->setText(u"0"_s);
        m_rangeEdits[1]->setText(u"100"_s);
    }
    showExtent(index);
    Q_EMIT extentChanged(index);
}

void StreetFilter::showExtent(int index)
{
    const bool range = index == 2;
    m_rangeEdits[0]->setVisible(range);
    m_rangeEdits[1]->setVisible(range);
    m_rangeToLabel->setVisible(range);
    showStreetFrame(index != 0);
}

void StreetFilter::setChoice(const LocationChoice &choice)
{
    const int index = int(choice.extent);
    m_extentOptions[index]->setChecked(true);
    {
        const QSignalBlocker blocker(m_streetCombo);
        m_streetCombo->setCurrentIndex(m_streetCombo->findText(choice.street, Qt::MatchExactly));
        m_streetCombo->setEditText(choice.street);
    }
    m_rangeEdits[0]->setText(choice.rangeLow);
    m_rangeEdits[1]->setText(choice.rangeHigh);
    if (m_use != Use::Inventory)
        showExtent(index);
}

AddressExtent StreetFilter::extent() const
{
    if (m_extentOptions[0]->isChecked())
        return AddressExtent::AllStreets;
    if (m_extentOptions[2]->isChecked())
        return AddressExtent::AddressRange;
    return AddressExtent::SelectedStreet;
}

LocationChoice StreetFilter::choice() const
{
    return {extent(), m_streetCombo->currentText(), m_rangeEdits[0]->text(),
            m_rangeEdits[1]->text()};
}

bool StreetFilter::checkStreetChosen()
{
    if (!locationNeedsStreet(choice()))
        return true;
    ui::msgBox(u"Please Select a Street"_s, u"No Street Selected"_s, ui::Buttons::Ok,
               ui::Icon::Exclamation);
    return false;
}

std::optional<data::SqlStatement>
StreetFilter::buildLocationCondition(const QString &head, const data::SqlStatement &rest,
                                     const LocationColumns &columns)
{
    if (!checkStreetChosen())
        return std::nullopt;
    return buildLocationStatement(head, choice(), rest, columns);
}

} // namespace korva
