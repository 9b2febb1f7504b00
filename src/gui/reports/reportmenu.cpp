#include "reports/reportmenu.h"

#include "reports/complaintreportoptions.h"
#include "reports/streetsummaryoptions.h"
#include "reports/workorderreportoptions.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QFrame>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// The layout, in twips.
constexpr int kButtonLeft = 1275;
constexpr int kButtonWidth = 4215;
constexpr int kButtonHeight = 1065;
constexpr int kReportTops[] = {240, 1530, 2790};
constexpr int kExitTop = 4110;
constexpr int kFormWidth = 6840;
constexpr int kFormHeight = 5520;

QFont menuFont(const QFont &base, int points)
{
    QFont font = base;
    // The design's font where it exists, a plain sans serif elsewhere.
    font.setFamilies({u"MS Sans Serif"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

// A decorative frame around a group of buttons.
void shape(QWidget *parent, int left, int top, int width, int height)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setMidLineWidth(1);
    frame->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
    frame->lower();
}

} // namespace

ReportMenu::ReportMenu()
{
    setObjectName(u"frmReports"_s);
    setWindowTitle(u"Reports"_s);

    const QStringList captions = {u"&Complaint Reports"_s, u"&Work Order Reports"_s,
                                  u"&Street Summary Report"_s};
    for (int i = 0; i < int(captions.size()); ++i) {
        auto *button = new QPushButton(captions.at(i), this);
        button->setObjectName(u"cmdReport(%1)"_s.arg(i));
        button->setFont(menuFont(button->font(), 12));
        button->setGeometry(ui::twips(kButtonLeft), ui::twips(kReportTops[i]),
                            ui::twips(kButtonWidth), ui::twips(kButtonHeight));
        m_reportButtons << button;
        connect(button, &QPushButton::clicked, this, [this, i] { onReportClicked(i); });
    }
    m_exitButton = new QPushButton(u"E&xit/Done"_s, this);
    m_exitButton->setObjectName(u"cmdExit"_s);
    m_exitButton->setFont(menuFont(m_exitButton->font(), 18));
    m_exitButton->setGeometry(ui::twips(kButtonLeft), ui::twips(kExitTop), ui::twips(kButtonWidth),
                              ui::twips(kButtonHeight));
    connect(m_exitButton, &QPushButton::clicked, this, &ReportMenu::unloadForm);

    // The shapes: one around the report buttons, one around Exit.
    shape(this, kButtonLeft - 150, kReportTops[0] - 120, kButtonWidth + 300,
          kReportTops[2] + kButtonHeight - kReportTops[0] + 240);
    shape(this, kButtonLeft - 150, kExitTop - 120, kButtonWidth + 300, kButtonHeight + 240);

    setFixedSize(ui::twips(kFormWidth), ui::twips(kFormHeight));
}

void ReportMenu::onLoad()
{
    ui::centerOnScreen(this);
}

void ReportMenu::onUnload()
{
    showReturnWindow();
}

void ReportMenu::onReportClicked(int index)
{
    hide();
    switch (index) {
    case 0: windows::show<ComplaintReportOptions>(); break;
    case 1: windows::show<WorkOrderReportOptions>(); break;
    case 2:
        // A hidden street summary options window comes back as it was left.
        windows::show<StreetSummaryOptions>();
        break;
    }
}

} // namespace korva
