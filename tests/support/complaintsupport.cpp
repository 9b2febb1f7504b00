/*
 * Drives the complaint windows through real input events and reads back what they show. The grid
 * helpers fetch every row before reading a column. Option groups and captions are found on a
 * window by object name, and typing sends one key event per character. openComplaintForAdding
 * chains openComplaintList, typeStreetAndLeave and a click on cmdAdd, then waits for the editor's
 * focus to move on. WriteLock keeps a transaction open on a connection of its own until release or
 * destruction.
 */
#include "complaintsupport.h"

#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "ui/datagrid.h"
#include "ui/windowregistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace korva::test {

QStringList gridColumn(ui::DataGrid *grid, const QString &field)
{
    // Fetches every row first, so the loop over loadedRowCount covers the whole result and not
    // only the rows loaded so far.
    grid->fetchAll();
    QStringList values;
    for (int row = 0; row < grid->loadedRowCount(); ++row)
        values << grid->value(row, field).toString();
    return values;
}

QList<qint64> gridNumbers(ui::DataGrid *grid, const QString &field)
{
    QList<qint64> numbers;
    const QStringList texts = gridColumn(grid, field);
    for (const QString &text : texts)
        numbers << text.toLongLong();
    return numbers;
}

ComplaintList *openComplaintList()
{
    auto *list = windows::show<ComplaintList>();
    // A timeout only warns; the list is still returned so the test can go on and fail on what it
    // checks.
    if (!QTest::qWaitForWindowActive(list))
        qWarning("the complaint list did not become active");
    return list;
}

QVariant storedComplaint(const DataFolder &data, const QString &column, qint64 id)
{
    // Only the id is bound as a parameter; the column name is pasted into the SQL text, so it must
    // be a plain column name.
    return data.scalar(u"SELECT "_s + column + u" FROM Complaints WHERE Complaint_ID=?"_s, {id});
}

qint64 currentComplaint(ComplaintList *list)
{
    return control<ui::DataGrid>(list, u"DBGrid1"_s)
        ->currentValue(complaints::column::id)
        .toLongLong();
}

QList<QRadioButton *> optionGroup(QObject *window, const QString &group)
{
    QList<QRadioButton *> options;
    // Looks up group(0), group(1), … and stops at the first index not found. For example, with
    // optStatus(0) to optStatus(2) present, three buttons come back; with a gap at index 1, only
    // one does.
    while (auto *option =
               window->findChild<QRadioButton *>(u"%1(%2)"_s.arg(group).arg(options.size())))
        options << option;
    return options;
}

QString captionOf(QObject *window, const QString &name)
{
    // Tab names need text before the bracket. "tabs[2]" gives open = 4, the widget "tabs", and
    // mid(5, 7 - 4 - 2) = "2" as the index.
    if (const qsizetype open = name.indexOf(u'['); open > 0 && name.endsWith(u']')) {
        const auto *tabs = window->findChild<QTabWidget *>(name.left(open));
        const int index = name.mid(open + 1, name.size() - open - 2).toInt();
        return tabs ? tabs->tabText(index) : QString();
    }
    // The first child of that name is taken; if none exists, every cast below yields null.
    const QObject *control = window->findChild<QObject *>(name);
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    // Any other kind of control, or no control at all, has an empty caption.
    return {};
}

QString captionMismatch(QObject *window, const QList<std::pair<QString, QString>> &expected)
{
    QStringList differ;
    for (const auto &[name, caption] : expected) {
        const QString shown = captionOf(window, name);
        // A missing control shows "", so it is listed unless an empty caption was expected. A line
        // reads like: lblName: "", expected "Name".
        if (shown != caption)
            differ << u"%1: \"%2\", expected \"%3\""_s.arg(name, shown, caption);
    }
    return differ.join(u'\n');
}

void answerRows(const char *onNo, const char *onYes)
{
    // The enum is stored as int. Row onNo comes first, then onYes.
    QTest::addColumn<int>("answer");
    QTest::newRow(onNo) << int(ui::Answer::No);
    QTest::newRow(onYes) << int(ui::Answer::Yes);
}

void clickOption(QAbstractButton *button)
{
    // Clicks 8 pixels in from the left edge, halfway down the button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void clickRow(ui::DataGrid *grid, int row, Qt::MouseButton button)
{
    int column = 0;
    // Skips hidden columns so the click lands on a cell that is actually drawn.
    while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
        ++column;
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // Mouse events go to the viewport, which is where an item view receives them.
    QTest::mouseClick(grid->viewport(), button, {}, cell.center());
}

void typeText(QWidget *control, const QString &text)
{
    for (const QChar ch : text) {
        // ASCII characters go through keyClick, which sends a key code. Any other character is
        // sent as a press of Key_unknown that carries only the text, with no release.
        if (ch.unicode() < 128) {
            QTest::keyClick(control, char(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(control, &press);
    }
}

void typeStreetAndLeave(QComboBox *combo, const QString &typed)
{
    // Focus comes first and everything is selected, so the typed street replaces whatever the edit
    // held.
    combo->setFocus(Qt::MouseFocusReason);
    combo->lineEdit()->selectAll();
    typeText(combo, typed);
    // Tab takes the focus away from the combo; openComplaintForAdding waits for that move.
    QTest::keyClick(combo, Qt::Key_Tab);
}

WriteLock::WriteLock(const QString &path)
{
    // BEGIN IMMEDIATE takes the write lock straight away instead of at the first write. m_held
    // stays false if the open fails.
    if (m_db.open(path))
        m_held = m_db.run(u"BEGIN IMMEDIATE"_s);
    if (!m_held)
        qWarning("could not lock %s: %s", qPrintable(path), qPrintable(m_db.errorText()));
}

WriteLock::~WriteLock()
{
    release();
}

void WriteLock::release()
{
    // Rolls back only a transaction that began, then closes the connection to free the file. A
    // second release finds m_held false and only closes again.
    if (m_held)
        m_db.rollback();
    m_held = false;
    m_db.close();
}

ComplaintEditor *openComplaintForAdding(const QString &street)
{
    auto *list = openComplaintList();
    typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), street);
    // A failed click ends the helper with nullptr, and no editor is looked for.
    if (!click(list, u"cmdAdd"_s))
        return nullptr;
    auto *editor = windows::loaded<ComplaintEditor>();
    // The editor may be null, and every step after this checks for that before using it.
    if (editor && !QTest::qWaitForWindowActive(editor))
        qWarning("the editor did not become active");
    // The street arrives as typed keys followed by a Tab.
    if (editor && !QTest::qWaitFor([&] {
            return test::control<QLineEdit>(editor, u"txtStreetNumber"_s)->hasFocus();
        }))
        qWarning("the fed street did not move the focus on");
    return editor;
}

} // namespace korva::test
