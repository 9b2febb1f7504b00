#include "ui/pagedquerymodel.h"

#include "data/database.h"
#include "data/rowrange.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace korva::ui {

namespace {

// Rows each fetchMore() adds, as QSqlQueryModel does.
constexpr int kFetchStep = 255;
// Some 8,000 rows: a few megabytes of a complaint list, hundreds of screens.
constexpr int kDefaultPageLimit = 32;
// Pages read again at once: finding a page's first row costs the most, so a
// read again brings the pages the view is heading for along.
constexpr int kReadAgainPages = 16;
// A read again this few rows ahead of the second cursor goes on with it
// instead of starting over.
constexpr int kSkipRows = 2 * kReadAgainPages * PagedQueryModel::kPageRows;

// Runs a statement through a cursor that keeps no row it has passed; an
// inactive query on failure.
QSqlQuery runForward(const QSqlDatabase &db, const data::SqlStatement &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(statement.text)) {
        for (const QVariant &value : statement.values)
            query.addBindValue(value);
        query.exec();
    }
    return query;
}

} // namespace

PagedQueryModel::PagedQueryModel(QObject *parent)
    : QAbstractTableModel(parent), m_pageLimit(kDefaultPageLimit)
{
}

PagedQueryModel::~PagedQueryModel() = default;

bool PagedQueryModel::setQuery(const QSqlDatabase &db, const data::SqlStatement &statement)
{
    beginResetModel();
    release();
    // The first screen comes from the first rows alone: with a LIMIT the
    // engine keeps only the best rows while it sorts, instead of sorting
    // every match before the first one shows.
    const std::optional<data::SqlStatement> first = data::firstRows(statement, kFirstRows);
    QSqlQuery query = runForward(db, first.value_or(statement));
    if (!query.isActive()) {
        m_error = data::describeSqlError(query);
        endResetModel();
        return false;
    }
    m_connection = db.connectionName();
    m_engine = db.driverName() == QLatin1StringView("QPSQL") ? data::Engine::PostgreSQL
                                                             : data::Engine::SQLite;
    m_statement = statement;
    m_record = query.record();
    m_record.clearValues();
    m_cursor = std::move(query);
    m_atEnd = false;
    m_firstRowsOnly = first.has_value();
    m_rows = readForward(kFirstRows);
    endResetModel();
    return true;
}

void PagedQueryModel::clear()
{
    beginResetModel();
    release();
    endResetModel();
}

void PagedQueryModel::release()
{
    // The reads end first: a finished statement holds no snapshot.
    m_cursor = QSqlQuery();
    m_reread = QSqlQuery();
    m_rereadRow = -1;
    m_atEnd = true;
    m_firstRowsOnly = false;
    m_rows = 0;
    m_pages.clear();
    m_record.clear();
    m_headers.clear();
    m_statement = {};
    m_connection.clear();
    m_error.clear();
}

void PagedQueryModel::setCachedPageLimit(int pages)
{
    m_pageLimit = qMax(2, pages);
    while (m_pages.size() > m_pageLimit)
        dropOldestPage();
}

int PagedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int PagedQueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

QVariant PagedQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant PagedQueryModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_record.count())
        return {};
    const Page *held = page(row / kPageRows);
    const int inPage = row % kPageRows;
    if (!held || inPage >= held->rows)
        return {};
    return held->cells.at(inPage * m_record.count() + column);
}

QVariant PagedQueryModel::value(int row, const QString &field) const
{
    return value(row, m_record.indexOf(field));
}

QVariant PagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const QHash<int, QVariant> roles = m_headers.value(section);
        QVariant caption = roles.value(role);
        if (role == Qt::DisplayRole && !caption.isValid())
            caption = roles.value(Qt::EditRole);
        if (caption.isValid())
            return caption;
        if (role == Qt::DisplayRole && section >= 0 && section < m_record.count())
            return m_record.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PagedQueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                    int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return false;
    m_headers[section][role] = value;
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

bool PagedQueryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void PagedQueryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    if (m_firstRowsOnly)
        readWholeResult();
    if (m_atEnd)
        return;
    const int rows = readForward(qMax(m_rows - 1, 0) + kFetchStep + 1);
    if (rows <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

void PagedQueryModel::readWholeResult()
{
    // On a file the whole result starts while the first rows' cursor still
    // holds the connection's snapshot, so both see the same rows. A server
    // connection reads one statement at a time: the first one ends before.
    if (oneReadAtATime()) {
        m_cursor = QSqlQuery();
        m_reread = QSqlQuery();
        m_rereadRow = -1;
    }
    QSqlQuery whole = runForward(QSqlDatabase::database(m_connection, false), m_statement);
    m_firstRowsOnly = false;
    m_cursor = QSqlQuery();
    if (!whole.isActive()) {
        m_error = data::describeSqlError(whole);
        m_atEnd = true;
        return;
    }
    m_cursor = std::move(whole);
    // Rows that sort alike may come in another order from the whole result
    // than from its first rows: the rows shown so far take the whole
    // result's order, so that no row shows twice and none is missed.
    const int columns = m_record.count();
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < m_rows; ++row) {
        if (!m_cursor.next()) {
            // A read that failed, or (on a server, where each statement sees
            // the rows as they are when it starts) rows removed at another
            // desk in between: the list ends here until it is searched again.
            if (m_cursor.lastError().isValid())
                m_error = data::describeSqlError(m_cursor);
            m_cursor = QSqlQuery();
            m_atEnd = true;
            return;
        }
        auto held = m_pages.find(row / kPageRows);
        if (held == m_pages.end() || row % kPageRows >= held->rows)
            continue;
        const qsizetype from = qsizetype(row % kPageRows) * columns;
        for (int column = 0; column < columns; ++column) {
            const QVariant value = m_cursor.value(column);
            QVariant &cell = held->cells[from + column];
            if (cell != value) {
                cell = value;
                firstChanged = firstChanged < 0 ? row : firstChanged;
                lastChanged = row;
            }
        }
    }
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged, 0), index(lastChanged, columns - 1));
}

int PagedQueryModel::readForward(int upTo)
{
    int row = m_rows;
    if (!m_cursor.isActive() && !m_atEnd && !resumeReading())
        return row;
    while (row < upTo) {
        if (!m_cursor.next()) {
            // The end, or a read that failed: either way no more rows come,
            // and the finished cursor lets go of its snapshot.
            if (m_cursor.lastError().isValid())
                m_error = data::describeSqlError(m_cursor);
            m_cursor = QSqlQuery();
            m_atEnd = true;
            break;
        }
        keep(row, m_cursor);
        ++row;
    }
    return row;
}

bool PagedQueryModel::oneReadAtATime() const
{
    return m_engine == data::Engine::PostgreSQL;
}

bool PagedQueryModel::resumeReading()
{
    // The second cursor gives way; the rows in order go on from the next one.
    m_reread = QSqlQuery();
    m_rereadRow = -1;
    QSqlQuery query = runForward(QSqlDatabase::database(m_connection, false),
                                 data::rowsFrom(m_statement, m_rows, m_engine));
    if (!query.isActive()) {
        m_error = data::describeSqlError(query);
        m_atEnd = true;
        return false;
    }
    m_cursor = std::move(query);
    return true;
}

const PagedQueryModel::Page *PagedQueryModel::page(int number) const
{
    auto found = m_pages.find(number);
    if (found == m_pages.end()) {
        readAgain(number);
        found = m_pages.find(number);
        if (found == m_pages.end())
            return nullptr;
    }
    found->used = ++m_clock;
    return &*found;
}

void PagedQueryModel::readAgain(int number) const
{
    // The block reaches the way the view goes: down when the page above is
    // held (the second cursor then mostly goes on where it stopped), both ways
    // after a jump, and up when the page below is held. Going up, every block
    // starts over from the first row, so it takes all the room the pages
    // below it leave.
    const int block = qMin(kReadAgainPages, m_pageLimit / 2);
    const int lastPage = (m_rows - 1) / kPageRows;
    int first = number;
    int last = number;
    if (m_pages.contains(number + 1) && !m_pages.contains(number - 1)) {
        first = number - qMax(1, m_pageLimit - 2) + 1;
    } else if (m_pages.contains(number - 1)) {
        last = number + block - 1;
    } else {
        first = number - block / 2;
        last = first + block - 1;
    }
    first = qMax(first, 0);
    last = qMin(last, lastPage);
    while (first < number && m_pages.contains(first))
        ++first;
    while (last > number && m_pages.contains(last))
        --last;
    const int from = first * kPageRows;
    const int to = qMin((last + 1) * kPageRows, m_rows);

    if (m_rereadRow < 0 || m_rereadRow > from || from - m_rereadRow > kSkipRows) {
        m_reread = QSqlQuery();
        m_rereadRow = -1;
        // A server connection reads one statement at a time: the rows in
        // order go on later from where they stopped.
        if (oneReadAtATime())
            m_cursor = QSqlQuery();
        QSqlQuery query = runForward(QSqlDatabase::database(m_connection, false),
                                     data::rowsFrom(m_statement, from, m_engine));
        if (query.isActive()) {
            m_reread = std::move(query);
            m_rereadRow = from;
        } else {
            m_error = data::describeSqlError(query);
        }
    }
    if (m_rereadRow >= 0) {
        int row = m_rereadRow;
        for (; row < to; ++row) {
            if (!m_reread.next()) {
                if (m_reread.lastError().isValid())
                    m_error = data::describeSqlError(m_reread);
                m_reread = QSqlQuery();
                row = -1;
                break;
            }
            if (row >= from)
                keep(row, m_reread);
        }
        m_rereadRow = row;
    }
    // Rows that are gone, or could not be read, show blank rather than being
    // asked for again at every paint.
    if (!m_pages.contains(number))
        addPage(number);
}

void PagedQueryModel::keep(int row, const QSqlQuery &query) const
{
    const int number = row / kPageRows;
    const int inPage = row % kPageRows;
    Page *held = nullptr;
    if (inPage == 0) {
        if (m_pages.contains(number))
            return; // held already
        held = &addPage(number);
    } else {
        auto found = m_pages.find(number);
        // A page dropped before it was full waits to be read again whole.
        if (found == m_pages.end() || found->rows != inPage)
            return;
        held = &*found;
    }
    const int columns = m_record.count();
    for (int column = 0; column < columns; ++column)
        held->cells.append(query.value(column));
    ++held->rows;
    held->used = ++m_clock;
}

PagedQueryModel::Page &PagedQueryModel::addPage(int number) const
{
    while (m_pages.size() >= m_pageLimit)
        dropOldestPage();
    Page &added = m_pages[number];
    added.cells.reserve(kPageRows * m_record.count());
    added.used = ++m_clock;
    return added;
}

void PagedQueryModel::dropOldestPage() const
{
    auto oldest = m_pages.begin();
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->used < oldest->used)
            oldest = it;
    }
    if (oldest != m_pages.end())
        m_pages.erase(oldest);
}

} // namespace korva::ui
