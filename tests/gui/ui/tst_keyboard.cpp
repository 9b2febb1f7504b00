// Keyboard habits that every window shares: one window, one accelerator
// letter per control.
#include "app/mainmenu.h"
#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "complaints/complaintstatusdialog.h"
#include "inventory/inventoryfolderwindow.h"
#include "reports/complaintreportoptions.h"
#include "reports/reportmenu.h"
#include "reports/streetsummaryoptions.h"
#include "reports/workorderreportoptions.h"
#include "streets/streetimport.h"
#include "streets/streetlist.h"
#include "ui/datagrid.h"
#include "ui/windowregistry.h"
#include "workorders/crewlist.h"
#include "workorders/scanclosewindow.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderlist.h"
#include "workordersupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// The accelerator letter of a caption ("E&xit" gives X), or none.
QChar accelerator(const QString &caption)
{
    // The loop stops one short of the end, so a trailing '&' has no letter after it and yields
    // none; for "E&xit", i is 1 at the '&' and 'x' follows, giving 'X'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        // Upper-cased so "&x" and "&X" count as the same letter.
        return caption[i + 1].toUpper();
    }
    // A default QChar is null, which callers test with isNull.
    return {};
}

bool reachable(const QWidget *control, const QWidget *window)
{
    // isVisibleTo measures visibility against the window rather than the screen, so controls on a
    // tab page that is not current count as hidden until that page is shown.
    return control->isVisibleTo(window) && control->isEnabled();
}

// Every letter that two reachable controls share, as "X: 'E&xit' (cmdExit),
// ...", with the window as it shows now.
QStringList sharedLetters(QWidget *window)
{
    // Keyed by letter, so the report comes out in letter order; each letter collects every caption
    // that claims it.
    QMap<QChar, QStringList> owners;
    const auto note = [&](const QString &caption, const QString &name) {
        const QChar letter = accelerator(caption);
        if (!letter.isNull())
            owners[letter] << u"'%1' (%2)"_s.arg(caption, name);
    };
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (reachable(button, window))
            note(button->text(), button->objectName());
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // A label's mnemonic acts only through its buddy, so labels without one are skipped.
        if (label->buddy() && reachable(label, window))
            note(label->text(), label->objectName());
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
        if (reachable(box, window))
            note(box->title(), box->objectName());
    }
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!reachable(bar, window))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabEnabled(i) && bar->isTabVisible(i))
                note(bar->tabText(i), u"tab %1 of %2"_s.arg(i).arg(bar->parent()->objectName()));
        }
    }
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        // Only letters claimed by more than one control are reported.
        if (it.value().size() > 1)
            shared << QString(it.key()) + u": "_s + it.value().join(u", "_s);
    }
    return shared;
}

// The same on every page of every tab strip of the window.
QStringList sharedLettersOnEveryPage(QWidget *window)
{
    QStringList shared = sharedLetters(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i))
                continue;
            // Making each enabled page current in turn shows its controls, so reachable now counts
            // them.
            tabs->setCurrentIndex(i);
            for (const QString &each : sharedLetters(window)) {
                const QString onPage = each + u" [page %1]"_s.arg(i);
                // A clash already reported, either bare from the starting page or tagged with this
                // page, is not added a second time.
                if (!shared.contains(each) && !shared.contains(onPage))
                    shared << onPage;
            }
        }
        // Puts back the page that was current, so the window ends in the state it started in.
        tabs->setCurrentIndex(was);
    }
    return shared;
}

} // namespace

// One test run once per window row; each row opens its window by its own route, then checks that
// no two reachable controls share an accelerator letter.
class TestKeyboard : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void acceleratorsAreUnique_data();
    void acceleratorsAreUnique();
};

void TestKeyboard::acceleratorsAreUnique_data()
{
    QTest::addColumn<QString>("window");
    // Each name picks a branch of the chain below; "adding" and "viewing" open the same editor by
    // two routes.
    for (const char *name :
         {"frmMain", "frmFindComplaint", "frmComplaint adding", "frmComplaint viewing",
          "frmComplaintStatus", "frmFindWO", "frmWorkOrder adding", "frmWorkOrder viewing",
          "frmCloseWO", "frmCrews", "frmDataLocation", "frmStreetList", "frmImportStreets",
          "frmReports", "complaint report options", "work order report options",
          "street summary options"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestKeyboard::acceleratorsAreUnique()
{
    QFETCH(QString, window);
    // Crews, a complaint and a work order tied to it by ComplaintNumber give the viewing and
    // status rows records to open.
    test::addCrews(fixture.data());
    const qint64 complaint = test::mainStreetComplaint(fixture.data());
    const qint64 workOrder =
        test::workOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(complaint)}});

    QStringList shared;
    bool opened = false;
    // A null or hidden window leaves opened false, so the QVERIFY2 below names the window that
    // failed to open.
    const auto check = [&](QWidget *shown) {
        opened = shown && shown->isVisible();
        if (opened)
            shared = sharedLettersOnEveryPage(shown);
    };
    if (window == u"frmMain"_s) {
        check(windows::show<MainMenu>());
    } else if (window == u"frmFindComplaint"_s) {
        check(test::openComplaintList());
    } else if (window == u"frmComplaint adding"_s) {
        auto *list = test::openComplaintList();
        test::typeStreetAndLeave(list->Combo2, u"MAIN ST"_s);
        test::click(list, u"cmdAdd"_s);
        auto *editor = windows::loaded<ComplaintEditor>();
        // The check waits until the street number field has focus, so the editor has finished
        // opening.
        QTRY_VERIFY(editor && editor->txtStreetNumber->hasFocus());
        check(editor);
    } else if (window == u"frmComplaint viewing"_s) {
        check(test::openComplaint(complaint));
    } else if (window == u"frmComplaintStatus"_s) {
        auto *list = test::openComplaintList();
        test::clickOption(list->optAddress[0]);
        // Queued with a zero-delay timer before the right-click that brings up the dialog, so the
        // check and the close run on a later pass of the event loop, once the dialog is loaded.
        QTimer::singleShot(0, list, [&] {
            auto *dialog = windows::loaded<ComplaintStatusDialog>();
            check(dialog);
            if (dialog)
                dialog->close();
        });
        test::clickRow(list->DBGrid1, 0, Qt::RightButton);
    } else if (window == u"frmFindWO"_s) {
        check(test::openWorkOrderList());
    } else if (window == u"frmWorkOrder adding"_s) {
        auto *editor = test::addWorkOrderFromComplaint(test::openComplaint(complaint));
        check(editor);
        if (editor)
            test::control<QPushButton>(editor, u"cmdCancel"_s)->click();
    } else if (window == u"frmWorkOrder viewing"_s) {
        check(test::viewFromList(workOrder));
    } else if (window == u"frmCloseWO"_s) {
        check(windows::show<ScanCloseWindow>());
    } else if (window == u"frmCrews"_s) {
        check(windows::show<CrewList>());
    } else if (window == u"frmDataLocation"_s) {
        check(windows::show<InventoryFolderWindow>());
    } else if (window == u"frmStreetList"_s) {
        check(windows::show<StreetList>());
    } else if (window == u"frmImportStreets"_s) {
        check(windows::show<StreetImport>());
    } else if (window == u"frmReports"_s) {
        check(windows::show<ReportMenu>());
    } else if (window == u"complaint report options"_s) {
        check(windows::show<ComplaintReportOptions>());
    } else if (window == u"work order report options"_s) {
        check(windows::show<WorkOrderReportOptions>());
    } else if (window == u"street summary options"_s) {
        check(windows::show<StreetSummaryOptions>());
    }
    QVERIFY2(opened, qPrintable(window + u" did not open"_s));
    QVERIFY2(shared.isEmpty(),
             qPrintable(window + u" shares accelerators: "_s + shared.join(u"; "_s)));
    // Closes every window so the next row starts with none open.
    windows::closeAll();
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
