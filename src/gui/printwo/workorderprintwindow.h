#pragma once

#include "data/database.h"
#include "ui/reportviewer.h"

namespace korva {

// The printed work order window ("Print Work Orders"): the viewer with the
// work orders it was given, one page each, in the order given. The opener
// hides itself and calls print(); on close the opener comes back.
class WorkOrderPrintWindow : public ReportViewer
{
    Q_OBJECT
public:
    WorkOrderPrintWindow();

    // Shows the window, which lays out these work orders (in this order)
    // and brings back the opener when it closes.
    void print(const QList<int> &numbers, ui::Form *opener);
    const QList<int> &numbers() const { return m_numbers; }
    // "Work Order 351" for one; "Work Orders 351-360" for an unbroken run
    // of numbers (in any order); else "Work Orders" and today's date.
    QString pdfName() const override;

    // True when the inventory PELO.MDB opened at load (the pages then list
    // their probable matches).
    bool peloAvailable() const { return m_peloAvailable; }

protected:
    // The viewer's load, then the inventory of Config's folder opened (no
    // message when it cannot be).
    void onLoad() override;
    void onUnload() override;
    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;

private:
    QList<int> m_numbers;
    data::Database m_inventory;
    bool m_peloAvailable = false;
};

} // namespace korva
