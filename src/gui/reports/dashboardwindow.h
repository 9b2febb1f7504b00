#pragma once

#include "data/database.h"
#include "reports/dashboardstore.h"
#include "ui/form.h"

#include <QDate>
#include <QList>
#include <QVariant>

class QChartView;
class QPushButton;

namespace korva {

// The office dashboard: four m_charts of the open work, read again with
// Refresh. A click on a bar asks for the list behind it (the program opens
// it and this window comes back when the list closes).
class DashboardWindow : public ui::Form
{
    Q_OBJECT
public:
    DashboardWindow();
    ~DashboardWindow() override;

    const reports::DashboardFigures &figures() const { return m_figures; }
    // Reads the figures again and redraws the m_charts.
    void refresh();
    void onSavePdfClicked();

Q_SIGNALS:
    // An age bar: the open complaints dated from..to.
    void complaintsRequested(const QDate &from, const QDate &to);
    // A crew bar: the open work orders (only the overdue ones) started
    // from..to, every street, in crew order.
    void workOrdersRequested(std::optional<qint64> crewCode, bool overdueOnly, const QDate &from,
                             const QDate &to);

protected:
    void onLoad() override;
    void onUnload() override;

private:
    // chartAges, chartCrews, chartMonths, chartMedians
    QList<QChartView *> m_charts;
    QPushButton *m_refreshButton;
    QPushButton *m_savePdfButton;
    QPushButton *m_closeButton;

    void showCharts();
    void connectBars();

    data::Database m_korva;
    reports::DashboardFigures m_figures;
};

} // namespace korva
