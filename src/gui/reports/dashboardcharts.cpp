#include "reports/dashboardcharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::reports {

QChart *makeDashboardChart(DashboardChart which, const DashboardFigures &figures)
{
    const DashboardBarChart bars = dashboardBarChart(which, figures);
    auto *chart = new QChart;
    chart->setTitle(bars.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    chart->setTitleFont(titleFont);

    QAbstractBarSeries *series = bars.horizontal
                                     ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                     : new QBarSeries;
    qreal top = 0;
    for (const BarSet &values : bars.sets) {
        auto *set = new QBarSet(values.label);
        for (const double value : values.values) {
            *set << value;
            top = std::max(top, value);
        }
        series->append(set);
    }
    series->setLabelsVisible(bars.valuesOnBars);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);

    auto *categoryAxis = new QBarCategoryAxis;
    for (const BarCategory &category : bars.categories)
        categoryAxis->append(category.label);
    QFont labelFont = categoryAxis->labelsFont();
    labelFont.setPointSize(8);
    categoryAxis->setLabelsFont(labelFont);
    categoryAxis->setTitleText(bars.categoryTitle);
    auto *valueAxis = new QValueAxis;
    valueAxis->setRange(0, std::max<qreal>(1, top));
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(u"%d"_s);
    // Two dozen months or eight quarters: upright labels would be cut short.
    if (which == DashboardChart::Months || which == DashboardChart::Medians)
        categoryAxis->setLabelsAngle(-90);
    chart->addAxis(categoryAxis, bars.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, bars.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    chart->legend()->setVisible(series->count() > 1);
    chart->legend()->setAlignment(bars.legendBeside ? Qt::AlignRight : Qt::AlignBottom);
    if (bars.legendBeside) {
        QFont legendFont = chart->legend()->font();
        legendFont.setPointSize(8);
        chart->legend()->setFont(legendFont);
    }
    return chart;
}

} // namespace korva::reports
