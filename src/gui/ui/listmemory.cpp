#include "ui/listmemory.h"

#include "data/clock.h"
#include "dates/dateperiods.h"
#include "ui/datagrid.h"
#include "ui/pagedquerymodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QSqlRecord>
#include <QVariantMap>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace korva::ui {

ClerkColumnWidths *ClerkColumnWidths::of(DataGrid *grid)
{
    if (auto *found = grid->findChild<ClerkColumnWidths *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new ClerkColumnWidths(grid);
}

ClerkColumnWidths::ClerkColumnWidths(DataGrid *grid) : QObject(grid), m_grid(grid)
{
    QHeaderView *header = grid->horizontalHeader();
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { sectionResized(logical, newSize); });
}

bool ClerkColumnWidths::eventFilter(QObject *, QEvent *event)
{
    // A header border moves with the mouse only: what moves while a button
    // is down on the header is the clerk's doing, the rest the window's.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: m_clerkResizing = true; break;
    case QEvent::MouseButtonRelease: m_clerkResizing = false; break;
    default: break;
    }
    return false;
}

void ClerkColumnWidths::sectionResized(int logical, int newSize)
{
    if (!m_clerkResizing || m_applying)
        return;
    QHeaderView *header = m_grid->horizontalHeader();
    // The last column fills what is left: its width follows the others'.
    if (header->stretchLastSection() && header->visualIndex(logical) == header->count() - 1)
        return;
    const QString field = m_grid->queryModel()->record().fieldName(logical);
    if (!field.isEmpty())
        m_widths.insert(field, newSize);
}

void ClerkColumnWidths::apply() const
{
    if (m_widths.isEmpty())
        return;
    QHeaderView *header = m_grid->horizontalHeader();
    const QSqlRecord record = m_grid->queryModel()->record();
    auto *self = const_cast<ClerkColumnWidths *>(this);
    self->m_applying = true;
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it) {
        const int logical = record.indexOf(it.key());
        if (logical >= 0)
            header->resizeSection(logical, it.value());
    }
    self->m_applying = false;
}

namespace {

const QString kSize = u"size"_s;
const QString kPosition = u"position"_s;
const QString kColumns = u"columns"_s;
const QString kPreset = u"datePreset"_s;
const QString kBegin = u"begin"_s;
const QString kEnd = u"end"_s;
const QString kExtent = u"extent"_s;
const QString kStreet = u"street"_s;
const QString kRangeLow = u"rangeLow"_s;
const QString kRangeHigh = u"rangeHigh"_s;

int checkedOption(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return i;
    }
    return -1;
}

} // namespace

ListMemory::ListMemory(const QWidget *window) : m_settings(u"KORVA"_s, u"KORVA"_s)
{
    m_settings.beginGroup(u"Lists/"_s + window->objectName());
}

bool ListMemory::isEmpty() const
{
    return m_settings.childKeys().isEmpty();
}

void ListMemory::clear()
{
    m_settings.remove(QString());
}

void ListMemory::saveWindow(const QWidget *window)
{
    m_settings.setValue(kSize, window->size());
    m_settings.setValue(kPosition, window->pos());
}

bool ListMemory::restoreWindow(QWidget *window) const
{
    const QSize size = m_settings.value(kSize).toSize();
    if (size.isValid())
        window->resize(size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    if (!m_settings.contains(kPosition))
        return false;
    const QPoint position = m_settings.value(kPosition).toPoint();
    // A screen unplugged since, or a changed layout of screens: the window
    // stays centred rather than out of reach.
    const QRect placed(position, window->size());
    QScreen *screen = QGuiApplication::screenAt(placed.center());
    if (!screen || !screen->availableGeometry().contains(placed.topLeft()))
        return false;
    window->move(position);
    return true;
}

void ListMemory::saveColumns(DataGrid *grid)
{
    QVariantMap widths;
    const QHash<QString, int> clerk = ClerkColumnWidths::of(grid)->widths();
    for (auto it = clerk.cbegin(); it != clerk.cend(); ++it)
        widths.insert(it.key(), it.value());
    if (widths.isEmpty())
        m_settings.remove(kColumns);
    else
        m_settings.setValue(kColumns, widths);
}

void ListMemory::restoreColumns(DataGrid *grid) const
{
    QHash<QString, int> widths;
    const QVariantMap saved = m_settings.value(kColumns).toMap();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        bool number = false;
        const int width = it.value().toInt(&number);
        if (number && width > 0)
            widths.insert(it.key(), width);
    }
    ClerkColumnWidths::of(grid)->setWidths(widths);
}

void ListMemory::saveOption(const QString &key, const QList<QRadioButton *> &options)
{
    m_settings.setValue(key, checkedOption(options));
}

void ListMemory::restoreOption(const QString &key, const QList<QRadioButton *> &options) const
{
    bool number = false;
    const int index = m_settings.value(key).toInt(&number);
    if (number && index >= 0 && index < options.size())
        options[index]->setChecked(true);
}

void ListMemory::saveCheck(const QString &key, const QCheckBox *box)
{
    m_settings.setValue(key, box->isChecked());
}

void ListMemory::restoreCheck(const QString &key, QCheckBox *box) const
{
    if (m_settings.contains(key))
        box->setChecked(m_settings.value(key).toBool());
}

void ListMemory::saveText(const QString &key, const QString &text)
{
    m_settings.setValue(key, text);
}

QString ListMemory::text(const QString &key) const
{
    return m_settings.value(key).toString();
}

void ListMemory::saveChoice(const QString &key, const QComboBox *list)
{
    m_settings.setValue(key, list->currentText());
}

void ListMemory::restoreChoice(const QString &key, QComboBox *list) const
{
    if (!m_settings.contains(key))
        return;
    if (const int index = list->findText(text(key), Qt::MatchExactly); index >= 0)
        list->setCurrentIndex(index);
}

void ListMemory::saveDates(const QComboBox *presets, const QDateTimeEdit *begin,
                           const QDateTimeEdit *end)
{
    const int preset = presets->currentIndex();
    const auto range = datePresetRange(preset, Clock::today());
    // Dates changed by hand after a preset was chosen are custom dates.
    if (range && range->begin == begin->date() && range->end == end->date()) {
        m_settings.setValue(kPreset, presets->currentText());
        m_settings.remove(kBegin);
        m_settings.remove(kEnd);
        return;
    }
    m_settings.setValue(kPreset, presets->itemText(0));
    m_settings.setValue(kBegin, begin->date().toString(Qt::ISODate));
    m_settings.setValue(kEnd, end->date().toString(Qt::ISODate));
}

void ListMemory::restoreDates(QComboBox *presets, QDateTimeEdit *begin, QDateTimeEdit *end) const
{
    const int preset = presets->findText(text(kPreset), Qt::MatchExactly);
    if (preset < 0)
        return;
    if (preset > 0) {
        const auto range = datePresetRange(preset, Clock::today());
        if (!range)
            return;
        presets->setCurrentIndex(preset);
        begin->setDate(range->begin);
        end->setDate(range->end);
        return;
    }
    const QDate first = QDate::fromString(text(kBegin), Qt::ISODate);
    const QDate last = QDate::fromString(text(kEnd), Qt::ISODate);
    const auto fits = [](const QDateTimeEdit *picker, const QDate &date) {
        return date.isValid() && date >= picker->minimumDate() && date <= picker->maximumDate();
    };
    if (!fits(begin, first) || !fits(end, last))
        return;
    presets->setCurrentIndex(0);
    begin->setDate(first);
    end->setDate(last);
}

void ListMemory::saveLocation(const LocationChoice &choice)
{
    m_settings.setValue(kExtent, int(choice.extent));
    m_settings.setValue(kStreet, choice.street);
    m_settings.setValue(kRangeLow, choice.rangeLow);
    m_settings.setValue(kRangeHigh, choice.rangeHigh);
}

std::optional<LocationChoice> ListMemory::location(const QComboBox *streets) const
{
    bool number = false;
    const int extent = m_settings.value(kExtent).toInt(&number);
    if (!number || extent < int(AddressExtent::AllStreets) ||
        extent > int(AddressExtent::AddressRange))
        return std::nullopt;
    LocationChoice choice;
    choice.extent = AddressExtent(extent);
    choice.street = text(kStreet);
    choice.rangeLow = text(kRangeLow);
    choice.rangeHigh = text(kRangeHigh);
    const QString street = choice.street.trimmed();
    if (!street.isEmpty()) {
        const int listed = streets->findText(street, Qt::MatchExactly);
        if (listed < 0)
            return std::nullopt; // deleted or renamed since
        choice.street = streets->itemText(listed);
    }
    if (choice.extent == AddressExtent::AddressRange && street.isEmpty())
        return std::nullopt;
    if (choice.extent != AddressExtent::AddressRange) {
        choice.rangeLow.clear();
        choice.rangeHigh.clear();
    }
    return choice;
}

} // namespace korva::ui
