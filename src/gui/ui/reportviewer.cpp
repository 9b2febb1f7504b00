#include "ui/reportviewer.h"

#include "data/clock.h"
#include "document/pagepainter.h"
#include "ui/dialogs.h"
#include "ui/previewsurface.h"
#include "ui/window.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
// Layout of the window, in twips.
constexpr int kMinHeight = 7800;
constexpr int kNarrowWidth = 9360;
constexpr int kRaisedWidth = 9930;
constexpr int kSurfaceHeightLess = 1875;
constexpr int kSurfaceWidthLess = 1140;
constexpr int kSurfaceTop = 120;
constexpr int kButtonGap = 200;
constexpr int kButtonSpacing = 2250;
constexpr int kButtonHeight = 495;
constexpr int kExitWidth = 1215;
constexpr int kPdfWidth = 1935;

// Where the folder of the last PDF is kept, per user.
const QString kLastPdfFolder = u"Reports/LastPdfFolder"_s;

QSettings userSettings()
{
    return QSettings(u"KORVA"_s, u"KORVA"_s);
}
} // namespace

ReportViewer::ReportViewer(QWidget *parent) : ui::Form(parent)
{
    m_waitLabel = new QLabel(u"Working ......................."_s, this);
    m_waitLabel->setObjectName(u"Label1"_s);
    QFont working = m_waitLabel->font();
    // The design's font where it exists, a plain sans serif elsewhere.
    working.setFamilies({u"MS Sans Serif"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    working.setPointSize(18);
    working.setBold(true);
    m_waitLabel->setFont(working);
    m_waitLabel->setAlignment(Qt::AlignCenter);

    m_surface = new reports::PreviewSurface(this);
    m_surface->setObjectName(u"VSPrinter1"_s);
    m_surface->hide();

    m_pdfButton = new QPushButton(u"&Save as a PDF "_s, this);
    m_pdfButton->setObjectName(u"cmdPDF"_s);
    m_pdfButton->hide();

    m_exitButton = new QPushButton(u"E&xit"_s, this);
    m_exitButton->setObjectName(u"cmdExit"_s);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setSingleShot(true);

    connect(m_timer, &QTimer::timeout, this, &ReportViewer::onTimer);
    connect(m_pdfButton, &QPushButton::clicked, this, &ReportViewer::onSavePdfClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &ReportViewer::unloadForm);
    setCancelButton(m_exitButton); // Escape closes the preview

    resize(ui::twips(11400), ui::twips(9000));
    onResized();
}

ReportViewer::~ReportViewer()
{
    // The surface points at the document; it goes first.
    m_surface->setDocument(nullptr);
}

void ReportViewer::onLoad()
{
    m_surface->hide();
    ui::doEvents();
    m_timer->setInterval(1000);
    m_timer->start();
    ui::centerOnScreen(this);
    ui::setMousePointer(ui::MousePointer::Default);
}

void ReportViewer::onUnload()
{
    showReturningWindow();
}

void ReportViewer::onTimer()
{
    m_timer->stop();
    ui::setMousePointer(ui::MousePointer::Hourglass);
    QPointer<ReportViewer> self(this);
    const bool built = buildDocument(m_document);
    if (!self)
        return;
    ui::setMousePointer(ui::MousePointer::Default);
    if (!built) {
        if (isVisible())
            unloadForm();
        return;
    }
    if (!m_document.isFinished())
        m_document.endDoc();
    // Closed while the builder let the interface run: nothing more to show.
    if (!isVisible())
        return;
    m_surface->setDocumentName(windowTitle());
    m_surface->setDocument(&m_document);
    m_surface->show();
    m_pdfButton->show();
}

QString ReportViewer::pdfName() const
{
    return datedName(windowTitle());
}

QString ReportViewer::datedName(const QString &what)
{
    return what + u' ' + Clock::today().toString(u"yyyy-MM-dd"_s);
}

QString ReportViewer::pdfFolder()
{
    const QString last = userSettings().value(kLastPdfFolder).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void ReportViewer::onSavePdfClicked()
{
    const QString folder = pdfFolder();
    ui::FileDialogOptions options;
    options.title = u"Where do you want to place the PDF file?"_s;
    options.directory = folder;
    // A name a file browser can show: no characters a file name cannot hold.
    QString offered = pdfName();
    offered.replace(u'/', u'-').replace(u'\\', u'-');
    options.fileName = offered + u".pdf"_s;
    options.filter = u"PDF Files(*.pdf)"_s;
    options.defaultSuffix = u"pdf"_s;
    QString name = ui::saveFileDialog(options);

    // Cancelled, or confirmed with the pattern "*.pdf" typed in.
    if (name.trimmed().isEmpty())
        return;
    if (name.toUpper() == u"*.PDF" || QFileInfo(name).fileName().toUpper() == u"*.PDF")
        return;
    // A name typed without the extension gets it, in lower case.
    if (!name.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        name += u".pdf"_s;
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(folder).absoluteFilePath(name);

    if (QFileInfo::exists(path)) {
        const ui::Answer answer =
            ui::msgBox(name + u" already exists! Overwrite it?"_s, u"Overwrite File?"_s,
                       ui::Buttons::YesNo, ui::Icon::Exclamation, ui::Answer::No);
        if (answer != ui::Answer::Yes)
            return;
    }

    ui::setMousePointer(ui::MousePointer::Hourglass);
    reports::PdfError error;
    const bool written = reports::writePdf(m_document, path, &error);
    ui::setMousePointer(ui::MousePointer::Default);
    if (!written) {
        ui::msgBox(error.description, u"Error"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    userSettings().setValue(kLastPdfFolder, QFileInfo(path).absolutePath());
    ui::msgBox(name + u" created!"_s, u"PDF File Created"_s, ui::Buttons::Ok,
               ui::Icon::Information);
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    onResized();
}

void ReportViewer::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    // The window manager's frame is known once the window is up.
    QTimer::singleShot(0, this, &ReportViewer::onResized);
}

void ReportViewer::changeEvent(QEvent *event)
{
    ui::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        onResized();
}

// The rules speak of the whole window, frame included, as the design did.
void ReportViewer::onResized()
{
    if (isMinimized())
        return;
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    int width = this->width() + frame.width();
    int height = this->height() + frame.height();
    bool raise = false;
    if (height < ui::twips(kMinHeight)) {
        height = ui::twips(kMinHeight);
        raise = true;
    }
    if (width < ui::twips(kNarrowWidth)) {
        width = ui::twips(kRaisedWidth);
        raise = true;
    }
    if (raise) {
        // The new size comes back through another resize.
        resize(width - frame.width(), height - frame.height());
        if (size() != QSize(width - frame.width(), height - frame.height()))
            return;
    }

    const int surfaceWidth = width - ui::twips(kSurfaceWidthLess);
    const int surfaceHeight = height - ui::twips(kSurfaceHeightLess);
    const int surfaceLeft = (this->width() - surfaceWidth) / 2;
    const int surfaceTop = ui::twips(kSurfaceTop);
    m_surface->setGeometry(surfaceLeft, surfaceTop, surfaceWidth, surfaceHeight);
    m_waitLabel->setGeometry(m_surface->geometry());

    const int buttonTop = surfaceTop + surfaceHeight + ui::twips(kButtonGap);
    const int exitWidth = ui::twips(kExitWidth);
    m_exitButton->setGeometry(surfaceLeft + surfaceWidth - exitWidth, buttonTop, exitWidth,
                              ui::twips(kButtonHeight));
    m_pdfButton->setGeometry(m_exitButton->x() - ui::twips(kButtonSpacing), buttonTop,
                             ui::twips(kPdfWidth), ui::twips(kButtonHeight));
}

} // namespace korva
