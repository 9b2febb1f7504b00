#pragma once

#include "reports/dashboardstore.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace korva::reports {

class Document;

// The figures as lines of text, one table per chart, for the PDF and the tests.
struct FigureTable {
    QString title;
    QStringList header;
    QList<QStringList> rows;
};
QList<FigureTable> dashboardTables(const DashboardFigures &figures);

// Lays the dashboard out as a new document: the four charts drawn as vectors
// on a landscape page and the figures as tables after them, on as many pages
// as they need.
void layOutDashboard(Document &document, const DashboardFigures &figures,
                     QPageSize::PageSizeId paper);

// Writes that document as a PDF file. The window's "Save as PDF..." and
// korva-admin both write through this. False with the reason when the file
// cannot be written (the old file then stays as it was).
bool writeDashboardPdf(const DashboardFigures &figures, const QString &path,
                       QPageSize::PageSizeId paper, QString *error);

} // namespace korva::reports
