#include "app/splashwindow.h"

#include "app/mainmenu.h"
#include "data/networkshare.h"
#include "data/serverschema.h"
#include "data/upgrade.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
std::optional<qreal> g_dpi;
} // namespace

bool hasSmallScreenFonts()
{
    qreal dpi = 96;
    if (g_dpi)
        dpi = *g_dpi;
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    return qRound(dpi) == 96;
}

void setLogicalDpiOverride(std::optional<qreal> dpi)
{
    g_dpi = dpi;
}

QString versionLabelText()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    QString date;
    if (program.exists())
        date = QLocale::c().toString(program.lastModified().date(), u"MMddyy"_s);
    return u"Version 1.08042004 '"_s + date;
}

QString dataFolderText()
{
    if (const auto &server = data::officeServer())
        return u"Data: server "_s + server->url();
    return u"Data: "_s + QDir::toNativeSeparators(programFolder());
}

SplashWindow::SplashWindow()
{
    setObjectName(u"frmSplash"_s);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(520, 330);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(this);
    frame->setObjectName(u"Frame1"_s);
    frame->setStyleSheet(u"#Frame1 { border: 2px solid #2f5d23; background: qlineargradient("
                         "x1:0, y1:0, x2:0, y2:1, stop:0 #fbfdf6, stop:1 #e1edd2); }"_s);
    outer->addWidget(frame);

    // The band along the bottom that carries the version lines.
    auto *band = new QFrame(frame);
    band->setObjectName(u"band"_s);
    band->setGeometry(2, 268, 516, 60);
    band->setStyleSheet(u"#band { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                        "stop:0 #2f5d23, stop:1 #4b7f33); }"_s);

    auto *image1 = new QLabel(frame);
    image1->setObjectName(u"Image1"_s);
    image1->setPixmap(ui::treeArtwork(QSize(160, 200)));
    image1->setGeometry(26, 62, 160, 200);
    auto *image2 = new QLabel(frame);
    image2->setObjectName(u"Image2"_s);
    image2->setPixmap(ui::leafArtwork(QSize(34, 34)));
    image2->setGeometry(466, 18, 34, 34);

    const QStringList texts = {u"K.O.R.V.A"_s, u"KORVA"_s,
                               u"Street tree complaints and work orders"_s,
                               u"For the town's tree department"_s};
    const QList<QRect> places = {QRect(204, 70, 300, 60), QRect(206, 46, 240, 20),
                                 QRect(206, 152, 306, 26), QRect(206, 184, 300, 22)};
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new QLabel(texts[i], frame);
        label->setObjectName(u"Label1(%1)"_s.arg(i));
        label->setGeometry(places[i]);
        QFont font = label->font();
        switch (i) {
        case 0: // the title
            font.setFamilies({u"Tahoma"_s, u"DejaVu Sans"_s});
            font.setPointSize(32);
            font.setBold(true);
            label->setStyleSheet(u"color: #2e6b1f;"_s);
            break;
        case 1: // the name in spaced capitals above it
            font.setPointSize(9);
            font.setBold(true);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 5);
            label->setStyleSheet(u"color: #7d9f5e;"_s);
            break;
        case 2:
            font.setPointSize(11);
            label->setStyleSheet(u"color: #33402c;"_s);
            break;
        default:
            font.setPointSize(9);
            font.setItalic(true);
            label->setStyleSheet(u"color: #6b7a60;"_s);
            break;
        }
        label->setFont(font);
    }
    // A short rule between the title and the subtitle.
    auto *rule = new QFrame(frame);
    rule->setObjectName(u"rule"_s);
    rule->setGeometry(208, 138, 64, 3);
    rule->setStyleSheet(u"#rule { background: #8cbf4f; border: none; }"_s);

    versionLabel = new QLabel(u"Version 1.0"_s, frame);
    versionLabel->setObjectName(u"lblVersion"_s);
    versionLabel->setGeometry(26, 272, 474, 52);
    versionLabel->setStyleSheet(u"color: #eef5e6;"_s);
    versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    closeTimer = new QTimer(this);
    closeTimer->setObjectName(u"Timer1"_s);
    closeTimer->setInterval(4000);
    closeTimer->setSingleShot(true);
    connect(closeTimer, &QTimer::timeout, this, &SplashWindow::onTimer);

    frame->installEventFilter(this);
    const auto children = frame->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

void SplashWindow::onLoad()
{
    ui::centerOnScreen(this);
    ui::setMousePointer(ui::MousePointer::Hourglass);
    closeTimer->start();
    QString failure;
    if (const auto &server = data::officeServer()) {
        // The server's tables are brought up to date as the files are.
        data::Database db;
        QString error;
        if (!db.openServer(*server))
            failure = db.errorText();
        else if (!data::upgradeServerSchema(db, nullptr, &error))
            failure = u"The database on the server (%1) cannot be used. %2"_s.arg(
                server->effectiveServer(), error);
    } else if (const data::UpgradeResult result = data::UpgradeDatabase(programFolder());
               !result.ok) {
        failure = data::startupFailureMessage(programFolder(), result.error);
    }
    if (!failure.isEmpty()) {
        closeTimer->stop();
        ui::setMousePointer(ui::MousePointer::Default);
        m_failed = true;
        m_failure = failure;
        std::fprintf(stderr, "%s\n", m_failure.toLocal8Bit().constData());
        std::fflush(stderr);
        ui::msgBox(m_failure, u"KORVA cannot start"_s, ui::Buttons::Ok, ui::Icon::Critical);
        close();
    }
}

void SplashWindow::onActivate()
{
    versionLabel->setText(versionLabelText() + u'\n' + dataFolderText());
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && !m_failed) {
        // A click closes the splash; with no window left the program ends.
        closeTimer->stop();
        ui::setMousePointer(ui::MousePointer::Default);
        close();
        windows::endProgram();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void SplashWindow::onTimer()
{
    ui::setMousePointer(ui::MousePointer::Default);
    closeTimer->stop();
    if (!hasSmallScreenFonts()) {
        ui::msgBox(u"This computer is not set to display SMALL SCREEN FONTS.  ZEMBRAL will not "
                   "properly display all screens until you correct this setting.\r\n"
                   "RIGHT CLICK on your desktop, select the SETTINGS tab, then click the ADVANCED "
                   "button to get to the screen font setting.\r\n"
                   "You will probably need to restart your computer to apply the new settings"_s,
                   u"Screen Fonts Not Correct"_s, ui::Buttons::Ok, ui::Icon::Information);
    }
    if (!data::officeServer()) {
        if (const QByteArray share = data::networkFileSystemOf(programFolder()); !share.isEmpty())
            ui::msgBox(data::networkShareWarning(programFolder(), share),
                       u"Data Folder on a Network Share"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    close();
    windows::show<MainMenu>();
}

} // namespace korva
