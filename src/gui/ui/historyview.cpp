#include "ui/historyview.h"

#include "data/audit.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::ui {

HistoryView::HistoryView(QWidget *parent) : QWidget(parent)
{
    lblHistory = new QLabel(this);
    lblHistory->setObjectName(u"lblHistory"_s);
    lblHistory->setWordWrap(true);
    tvwHistory = new QTreeWidget(this);
    tvwHistory->setObjectName(u"tvwHistory"_s);
    tvwHistory->setHeaderLabels({u"When"_s, u"Who"_s, u"What"_s, u"Before"_s, u"After"_s});
    tvwHistory->setAlternatingRowColors(true);
    tvwHistory->setUniformRowHeights(true);
    tvwHistory->setAllColumnsShowFocus(true);
    tvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *header = tvwHistory->header();
    header->setStretchLastSection(false);
    const int widths[] = {170, 80, 130};
    for (int column = 0; column < 3; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        tvwHistory->setColumnWidth(column, widths[column]);
    }
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    // A value too long for its column shows whole below the list.
    lblHistoryDetail = new QLabel(this);
    lblHistoryDetail->setObjectName(u"lblHistoryDetail"_s);
    lblHistoryDetail->setWordWrap(true);
    lblHistoryDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblHistoryDetail->setMinimumHeight(lblHistoryDetail->fontMetrics().lineSpacing() * 3);
    lblHistoryDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(tvwHistory, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item || !item->parent()) {
            lblHistoryDetail->clear();
            return;
        }
        QStringList lines{item->text(2)};
        if (!item->text(3).isEmpty())
            lines << u"Before: "_s + item->text(3);
        if (!item->text(4).isEmpty())
            lines << u"After: "_s + item->text(4);
        lblHistoryDetail->setText(lines.join(u'\n'));
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHistory);
    layout->addWidget(tvwHistory, 1);
    layout->addWidget(lblHistoryDetail);
}

void HistoryView::showHistory(data::Database &db, const QString &table, const QVariant &key)
{
    namespace audit = data::audit;
    tvwHistory->clear();
    lblHistoryDetail->clear();
    if (!key.isValid() || key.isNull()) {
        lblHistory->setText(u"Nothing is recorded until it is saved."_s);
        return;
    }
    QList<audit::RecordChange> changes;
    QString error;
    if (!audit::readHistory(db, table, key, &changes, &error)) {
        lblHistory->setText(u"The history could not be read. "_s + error);
        return;
    }
    if (changes.isEmpty()) {
        lblHistory->setText(u"No changes are recorded. Changes made before the audit trail "
                            "was kept are not known."_s);
        return;
    }
    lblHistory->setText(changes.size() == 1 ? u"1 change, newest first."_s
                                            : u"%1 changes, newest first."_s.arg(changes.size()));
    const audit::CodeNames names = audit::codeNamesFor(db, table);
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        auto *item = new QTreeWidgetItem(tvwHistory, {change->at.toString(u"M/d/yyyy h:mm AP"_s),
                                                      change->by, audit::actionText(*change)});
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int column = 0; column < 3; ++column)
            item->setFont(column, bold);
        for (const audit::FieldChange &field : change->fields) {
            const QString before =
                change->action == u"INSERT"_s
                    ? QString()
                    : audit::displayValue(field.field, field.before, field.beforeNull, names);
            const QString after =
                change->action == u"DELETE"_s
                    ? QString()
                    : audit::displayValue(field.field, field.after, field.afterNull, names);
            auto *row =
                new QTreeWidgetItem(item, {QString(), QString(),
                                           audit::fieldCaption(table, field.field), before, after});
            row->setToolTip(3, before);
            row->setToolTip(4, after);
        }
    }
    tvwHistory->expandAll();
    // The newest change's first field, so its whole values show at once.
    QTreeWidgetItem *newest = tvwHistory->topLevelItem(0);
    tvwHistory->setCurrentItem(newest->childCount() ? newest->child(0) : newest);
}

} // namespace korva::ui
