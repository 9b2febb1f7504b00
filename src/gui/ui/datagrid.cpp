#include "ui/datagrid.h"

#include "data/clock.h"
#include "data/rowrange.h"
#include "data/values.h"
#include "ui/celldelegate.h"
#include "ui/gridheader.h"
#include "ui/pagedquerymodel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace korva::ui {

namespace {

// The day of a value stored as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"; an
// invalid date for anything else.
QDate storedDay(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    return data::storedDayOf(value.toString());
}

} // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return {};
    const QString f = format.toUpper();
    if (f.isEmpty() || f == u"CODE"_s)
        return value.toString();
    if (f == u"DAYS OPEN"_s) {
        QDate day = storedDay(value);
        if (!day.isValid())
            day = data::toDateTime(value).date();
        // A start still ahead has not been open for any day yet.
        return day.isValid() ? QString::number(qMax<qint64>(0, day.daysTo(Clock::today())))
                             : QString();
    }
    if (f == u"YES/NO"_s) {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber)
            return number != 0 ? u"Yes"_s : u"No"_s;
        return value.toBool() ? u"Yes"_s : u"No"_s;
    }
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const bool dayOnly = f == u"MM/DD/YYYY"_s || f == u"SHORT DATE"_s;
    const bool weekday = f == u"DDD MM/DD/YYYY"_s;
    if (dayOnly || weekday) {
        // A grid shows hundreds of these: the day is read straight from the
        // stored text, without building a moment in the local time zone.
        if (const QDate day = storedDay(value); day.isValid())
            return english.toString(day, weekday ? u"ddd MM/dd/yyyy"_s : u"MM/dd/yyyy"_s);
    }
    const QDateTime moment = data::toDateTime(value);
    if (!moment.isValid())
        return value.toString();
    if (dayOnly)
        return english.toString(moment.date(), u"MM/dd/yyyy"_s);
    if (weekday)
        return english.toString(moment.date(), u"ddd MM/dd/yyyy"_s);
    if (f == u"MM/DD/YYYY HH:MM AM/PM"_s)
        return english.toString(moment, u"MM/dd/yyyy hh:mm AP"_s);
    return value.toString();
}

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new PagedQueryModel(this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DataGrid::trackSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Q_EMIT currentRowChanged(current.row()); });
}

DataGrid::~DataGrid()
{
    // The result goes before the grid's own connection does.
    m_model->clear();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    applyColumns();
}

void DataGrid::applyColumns()
{
    const QSqlRecord record = m_model->record();
    // Every query column the grid does not list is hidden; the listed ones
    // take their captions, formats and order. A search again with the same
    // columns changes nothing here, and each format keeps its delegate (and
    // the texts it has laid out).
    QList<int> listedAt(m_model->columnCount(), -1);
    for (int position = 0; position < m_columns.size(); ++position) {
        const int logical = record.indexOf(m_columns[position].field);
        if (logical >= 0 && listedAt[logical] < 0)
            listedAt[logical] = position;
    }
    for (int logical = 0; logical < listedAt.size(); ++logical) {
        const bool hidden = listedAt[logical] < 0;
        if (isColumnHidden(logical) != hidden)
            setColumnHidden(logical, hidden);
        QAbstractItemDelegate *wanted =
            hidden ? nullptr : delegateFor(m_columns[listedAt[logical]]);
        if (itemDelegateForColumn(logical) != wanted)
            setItemDelegateForColumn(logical, wanted);
    }
    for (int position = 0; position < m_columns.size(); ++position) {
        const GridColumn &column = m_columns[position];
        const int logical = record.indexOf(column.field);
        if (logical < 0)
            continue;
        m_model->setHeaderData(logical, Qt::Horizontal, column.caption);
        const int visual = horizontalHeader()->visualIndex(logical);
        if (visual != position)
            horizontalHeader()->moveSection(visual, position);
    }
}

CellDelegate *DataGrid::delegateFor(const GridColumn &column)
{
    if (column.format.isEmpty())
        return nullptr;
    // A code column has names of its own.
    const bool code = column.format.compare(u"CODE"_s, Qt::CaseInsensitive) == 0;
    CellDelegate *&delegate = m_delegates[code ? u"CODE:"_s + column.field : column.format];
    if (!delegate) {
        delegate = new CellDelegate(this, column.format);
        if (code)
            delegate->setCodeNames(m_codeNames.value(column.field));
    }
    return delegate;
}

void DataGrid::setCodeNames(const QString &field, const QHash<QString, QString> &names)
{
    m_codeNames.insert(field, names);
    if (CellDelegate *delegate = m_delegates.value(u"CODE:"_s + field))
        delegate->setCodeNames(names);
    viewport()->update();
}

const GridColumn *DataGrid::listedColumn(const QString &field) const
{
    for (const GridColumn &column : m_columns) {
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

data::SqlStatement DataGrid::statement() const
{
    if (m_sortField.isEmpty() || m_statement.text.isEmpty())
        return m_statement;
    const GridColumn *column = listedColumn(m_sortField);
    if (!column)
        return m_statement;
    const bool descending =
        (m_sortOrder == Qt::DescendingOrder) != (column->sort == ColumnSort::Reversed);
    // Rows alike in the column keep the order of the first column (the number).
    return data::sortedByColumn(m_statement, m_sortField, descending,
                                column->sort == ColumnSort::Natural, m_columns.first().field);
}

bool DataGrid::setSort(const QString &field, Qt::SortOrder order)
{
    const GridColumn *column = listedColumn(field);
    if (!column || column->sort == ColumnSort::None)
        return false;
    m_sortField = column->field;
    m_sortOrder = order;
    showSortIndicator();
    return true;
}

void DataGrid::clearSort()
{
    m_sortField.clear();
    m_sortOrder = Qt::AscendingOrder;
    showSortIndicator();
}

void DataGrid::showSortIndicator()
{
    const int logical = m_sortField.isEmpty() ? -1 : m_model->record().indexOf(m_sortField);
    horizontalHeader()->setSortIndicatorShown(logical >= 0);
    if (logical >= 0)
        horizontalHeader()->setSortIndicator(logical, m_sortOrder);
}

void DataGrid::onHeaderClicked(int logical)
{
    if (m_statement.text.isEmpty() || logical < 0)
        return;
    const QString field = m_model->record().fieldName(logical);
    const Qt::SortOrder order =
        field.compare(m_sortField, Qt::CaseInsensitive) == 0 && m_sortOrder == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    if (!setSort(field, order)) {
        showSortIndicator();
        return;
    }
    refresh();
    Q_EMIT sortChanged();
}

bool DataGrid::setQuery(data::Database &db, const data::SqlStatement &statement)
{
    const QString path = db.path();
    const bool reuse = m_own && m_own->path() == path;
    // A server's connection reads one result at a time: the grid's lazy read
    // needs a connection of its own there too.
    const bool separate =
        reuse || db.engine() == data::Engine::PostgreSQL ||
        (!path.isEmpty() && !path.contains(u":memory:"_s) && QFileInfo::exists(path));
    if (!separate) {
        m_model->clear();
        m_own.reset();
        m_db = &db;
    } else if (!reuse) {
        m_model->clear();
        auto own = std::make_unique<data::Database>();
        if (own->openLike(db)) {
            // A search of one busy street sorts a thousand rows spread over as
            // many pages: with the default two megabytes they would be read
            // from the file again on every search.
            if (own->engine() == data::Engine::SQLite)
                own->exec(u"PRAGMA cache_size = -16384"_s);
            m_own = std::move(own);
            m_db = m_own.get();
        } else {
            m_own.reset();
            m_db = &db;
        }
    }
    m_statement = statement;
    return refresh();
}

bool DataGrid::refresh()
{
    m_count = -1;
    m_error.clear();
    m_selectionOrder.clear();
    if (!m_db)
        return false;
    // A server's connection lost since the last search is opened again.
    if (!m_db->ensureConnected()) {
        m_error = m_db->errorText();
        m_model->clear();
        return false;
    }
    // The model ends the previous result's reads before the new one starts
    // (one reset of the view, not two).
    if (!m_model->setQuery(m_db->sql(), statement())) {
        m_error = m_model->errorText();
        m_model->clear();
        return false;
    }
    applyColumns();
    showSortIndicator();
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    return true;
}

void DataGrid::clearQuery()
{
    m_model->clear();
    m_statement = {};
    m_count = 0;
    m_selectionOrder.clear();
}

qint64 DataGrid::recordCount()
{
    if (m_count >= 0)
        return m_count;
    if (!m_db || m_statement.text.isEmpty())
        return 0;
    if (!m_model->canFetchMore())
        m_count = m_model->rowCount();
    else
        m_count = m_db->countRows(m_statement); // the order does not change the count
    return m_count;
}

void DataGrid::fetchAll()
{
    while (m_model->canFetchMore()) {
        const int before = m_model->rowCount();
        m_model->fetchMore();
        if (m_model->rowCount() == before)
            break;
    }
}

int DataGrid::loadedRowCount() const
{
    return m_model->rowCount();
}

int DataGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = 0;
    while (column < m_model->columnCount() && isColumnHidden(column))
        ++column;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
}

QVariant DataGrid::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->value(row, field);
}

QVariant DataGrid::currentValue(const QString &field) const
{
    return value(currentRow(), field);
}

void DataGrid::selectRow(int row, bool add)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    auto flags = QItemSelectionModel::Rows |
                 (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    selectionModel()->select(index, flags);
    setCurrentRow(row);
}

void DataGrid::selectAllRows()
{
    fetchAll();
    for (int row = 0; row < m_model->rowCount(); ++row)
        selectionModel()->select(m_model->index(row, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DataGrid::trackSelection(const QItemSelection &selected, const QItemSelection &deselected)
{
    const QModelIndexList gone = deselected.indexes();
    for (const QModelIndex &index : gone) {
        if (!selectionModel()->isRowSelected(index.row(), {}))
            m_selectionOrder.removeAll(index.row());
    }
    QList<int> added;
    const QModelIndexList now = selected.indexes();
    for (const QModelIndex &index : now) {
        if (!added.contains(index.row()) && !m_selectionOrder.contains(index.row()))
            added << index.row();
    }
    std::sort(added.begin(), added.end());
    m_selectionOrder += added;
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            setCurrentRow(index.row());
        Q_EMIT rightClicked(currentRow());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        Q_EMIT rowDoubleClicked(index.row());
}

QLabel *noMatchLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblNoMatch"));
    label->setAlignment(Qt::AlignCenter);
    QFont large = label->font();
    large.setPointSize(large.pointSize() + 4);
    large.setBold(true);
    label->setFont(large);
    label->setStyleSheet(QStringLiteral("color: #8a1a1a;"));
    return label;
}

} // namespace korva::ui
