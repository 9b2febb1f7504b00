#include "ui/previewsurface.h"

#include "document/document.h"
#include "document/pagepainter.h"
#include "ui/printing.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {
constexpr int kGap = 12;             // pixels around and between pages
constexpr int kThumbnailWidth = 150; // pixels
} // namespace

// Draws the pages for the chosen zoom; sizes itself inside the scroll area.
class PreviewSurface::Canvas : public QWidget
{
public:
    explicit Canvas(PreviewSurface *surface) : QWidget(surface), m_surface(surface)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(false);
    }

    // Page rectangles (pixels) of the pages to show, by page index.
    QList<std::pair<int, QRectF>> pageRects() const
    {
        QList<std::pair<int, QRectF>> placed;
        const Document *doc = m_surface->document();
        const int count = m_surface->pageCount();
        if (!doc || count == 0)
            return placed;
        const QSize view = m_surface->m_scroll->viewport()->size();
        const QSizeF inches = doc->pages().at(m_surface->currentPage() - 1).size;
        const double vw = std::max(1, view.width() - 2 * kGap);
        const double vh = std::max(1, view.height() - 2 * kGap);
        switch (m_surface->zoom()) {
        case Zoom::WholePage: {
            const double scale = std::min(vw / inches.width(), vh / inches.height());
            const QSizeF size = inches * scale;
            placed.append(
                {m_surface->currentPage() - 1,
                 QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                        size)});
            break;
        }
        case Zoom::PageWidth: {
            const double scale = vw / inches.width();
            placed.append({m_surface->currentPage() - 1,
                           QRectF(kGap, kGap, inches.width() * scale, inches.height() * scale)});
            break;
        }
        case Zoom::TwoPages: {
            const int first = m_surface->currentPage() - 1;
            const double scale = std::min((vw - kGap) / (2 * inches.width()), vh / inches.height());
            const QSizeF size = inches * scale;
            const double left = (width() - 2 * size.width() - kGap) / 2;
            const double top = (height() - size.height()) / 2;
            placed.append({first, QRectF(QPointF(left, top), size)});
            if (first + 1 < count)
                placed.append({first + 1, QRectF(QPointF(left + size.width() + kGap, top), size)});
            break;
        }
        case Zoom::Thumbnail: {
            const int columns = std::max(1, (view.width() - kGap) / (kThumbnailWidth + kGap));
            for (int index = 0; index < count; ++index) {
                const QSizeF pageInches = doc->pages().at(index).size;
                const double scale =
                    kThumbnailWidth / std::max(pageInches.width(), pageInches.height());
                const double cellHeight = kThumbnailWidth;
                const QSizeF size = pageInches * scale;
                const int row = index / columns;
                const int column = index % columns;
                placed.append(
                    {index, QRectF(kGap + column * (kThumbnailWidth + kGap) +
                                       (kThumbnailWidth - size.width()) / 2,
                                   kGap + row * (cellHeight + kGap), size.width(), size.height())});
            }
            break;
        }
        }
        return placed;
    }

    // Fits the canvas to the viewport (taller when the zoom needs scrolling).
    void relayout()
    {
        const QSize view = m_surface->m_scroll->viewport()->size();
        int height = view.height();
        if (m_surface->pageCount() > 0) {
            if (m_surface->zoom() == Zoom::PageWidth) {
                const QSizeF inches =
                    m_surface->document()->pages().at(m_surface->currentPage() - 1).size;
                height =
                    int(std::ceil((view.width() - 2 * kGap) / inches.width() * inches.height())) +
                    2 * kGap;
            } else if (m_surface->zoom() == Zoom::Thumbnail) {
                const int columns = std::max(1, (view.width() - kGap) / (kThumbnailWidth + kGap));
                const int rows = (m_surface->pageCount() + columns - 1) / columns;
                height = rows * (kThumbnailWidth + kGap) + kGap;
            }
        }
        setFixedSize(view.width(), std::max(height, view.height()));
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        const Document *doc = m_surface->document();
        if (!doc)
            return;
        const auto placed = pageRects();
        for (const auto &[index, rect] : placed) {
            if (!rect.adjusted(-4, -4, 4, 4).intersects(QRectF(event->rect())))
                continue;
            painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 90));
            painter.fillRect(rect, Qt::white);
            painter.save();
            painter.setClipRect(rect);
            paintPage(painter, doc->pages().at(index), rect);
            painter.restore();
            const bool current = index == m_surface->currentPage() - 1;
            painter.setPen(QPen(current && m_surface->zoom() == Zoom::Thumbnail
                                    ? palette().color(QPalette::Highlight)
                                    : QColor(Qt::black),
                                current && m_surface->zoom() == Zoom::Thumbnail ? 3 : 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        setFocus(Qt::MouseFocusReason);
        if (m_surface->zoom() != Zoom::Thumbnail || event->button() != Qt::LeftButton)
            return;
        const auto placed = pageRects();
        for (const auto &[index, rect] : placed) {
            if (rect.contains(event->position())) {
                m_surface->setCurrentPage(index + 1);
                m_surface->setZoom(Zoom::WholePage);
                return;
            }
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_PageDown: m_surface->setCurrentPage(m_surface->currentPage() + 1); break;
        case Qt::Key_PageUp: m_surface->setCurrentPage(m_surface->currentPage() - 1); break;
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier)
                m_surface->setCurrentPage(1);
            else
                QWidget::keyPressEvent(event);
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier)
                m_surface->setCurrentPage(m_surface->pageCount());
            else
                QWidget::keyPressEvent(event);
            break;
        default: QWidget::keyPressEvent(event);
        }
    }

private:
    PreviewSurface *m_surface;
};

namespace {
QToolButton *navButton(const QString &name, const QString &tip, QStyle::StandardPixmap icon,
                       QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}
} // namespace

PreviewSurface::PreviewSurface(QWidget *parent) : QWidget(parent)
{
    firstButton = navButton(u"cmdFirst"_s, u"First Page"_s, QStyle::SP_MediaSkipBackward, this);
    previousButton = navButton(u"cmdPrevious"_s, u"Previous Page"_s, QStyle::SP_ArrowLeft, this);
    pageSpin = new QSpinBox(this);
    pageSpin->setObjectName(u"txtPage"_s);
    pageSpin->setRange(0, 0);
    pageSpin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    pageSpin->setAlignment(Qt::AlignRight);
    pageSpin->setMinimumWidth(48);
    pageCountLabel = new QLabel(this);
    pageCountLabel->setObjectName(u"lblPageCount"_s);
    nextButton = navButton(u"cmdNext"_s, u"Next Page"_s, QStyle::SP_ArrowRight, this);
    lastButton = navButton(u"cmdLast"_s, u"Last Page"_s, QStyle::SP_MediaSkipForward, this);

    printButton = new QToolButton(this);
    printButton->setObjectName(u"cmdPrint"_s);
    printButton->setText(u"&Print"_s);
    printButton->setIcon(QIcon::fromTheme(u"document-print"_s));
    printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    printButton->setAutoRaise(true);

    zoomButton = new QToolButton(this);
    zoomButton->setObjectName(u"cmdZoom"_s);
    zoomButton->setText(u"&Zoom"_s);
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    zoomButton->setAutoRaise(true);
    zoomMenu = new QMenu(zoomButton);
    zoomMenu->setObjectName(u"mnuZoom"_s);
    auto *group = new QActionGroup(zoomMenu);
    const QStringList captions =
        QString(u"Whole &Page|Page &Width|&Two Pages|Thumb&nail"_s).split(u'|');
    for (int i = 0; i < captions.size(); ++i) {
        QAction *action = zoomMenu->addAction(captions.at(i));
        action->setCheckable(true);
        group->addAction(action);
        m_zoomActions << action;
        connect(action, &QAction::triggered, this, [this, i] { setZoom(Zoom(i)); });
    }
    zoomButton->setMenu(zoomMenu);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    bar->addWidget(firstButton);
    bar->addWidget(previousButton);
    bar->addWidget(pageSpin);
    bar->addWidget(pageCountLabel);
    bar->addWidget(nextButton);
    bar->addWidget(lastButton);
    bar->addSpacing(16);
    bar->addWidget(printButton);
    bar->addWidget(zoomButton);
    bar->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollPages"_s);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new Canvas(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(firstButton, &QToolButton::clicked, this, [this] { setCurrentPage(1); });
    connect(previousButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_current - 1); });
    connect(nextButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_current + 1); });
    connect(lastButton, &QToolButton::clicked, this, [this] { setCurrentPage(pageCount()); });
    connect(pageSpin, &QSpinBox::valueChanged, this, [this](int page) {
        if (page > 0)
            setCurrentPage(page);
    });
    connect(printButton, &QToolButton::clicked, this, &PreviewSurface::print);

    setZoom(Zoom::PageWidth);
    updateControls();
}

PreviewSurface::~PreviewSurface() = default;

void PreviewSurface::setDocument(const Document *document)
{
    m_document = document;
    m_current = pageCount() > 0 ? 1 : 0;
    updateControls();
    m_canvas->relayout();
    m_scroll->verticalScrollBar()->setValue(0);
}

int PreviewSurface::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void PreviewSurface::setCurrentPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 1, count);
    if (page == m_current)
        return;
    m_current = page;
    updateControls();
    if (m_zoom == Zoom::Thumbnail) {
        const auto placed = m_canvas->pageRects();
        if (page - 1 < placed.size())
            m_scroll->ensureVisible(int(placed.at(page - 1).second.center().x()),
                                    int(placed.at(page - 1).second.center().y()), 0,
                                    int(placed.at(page - 1).second.height() / 2) + kGap);
    } else {
        m_scroll->verticalScrollBar()->setValue(0);
    }
    m_canvas->relayout();
    Q_EMIT currentPageChanged(m_current);
}

void PreviewSurface::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    m_zoomActions.at(int(zoom))->setChecked(true);
    const bool scrolls = zoom == Zoom::PageWidth || zoom == Zoom::Thumbnail;
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_canvas->relayout();
}

void PreviewSurface::updateControls()
{
    const int count = pageCount();
    const QSignalBlocker block(pageSpin);
    pageSpin->setRange(count > 0 ? 1 : 0, count);
    pageSpin->setValue(m_current);
    pageCountLabel->setText(u" of %1 "_s.arg(count));
    firstButton->setEnabled(m_current > 1);
    previousButton->setEnabled(m_current > 1);
    nextButton->setEnabled(m_current < count);
    lastButton->setEnabled(m_current < count);
    printButton->setEnabled(count > 0);
    pageSpin->setEnabled(count > 0);
}

bool PreviewSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_canvas->relayout();
    return QWidget::eventFilter(watched, event);
}

void PreviewSurface::print()
{
    if (pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(*m_document, printer);
    printer.setDocName(m_documentName);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

bool PreviewSurface::printTo(QPrinter &printer)
{
    if (pageCount() == 0)
        return false;
    QProgressDialog box(this);
    box.setObjectName(u"PrintingProgress"_s);
    box.setWindowTitle(u"Printing..."_s);
    box.setCancelButtonText(u"Cancel"_s);
    box.setWindowModality(Qt::WindowModal);
    box.setMinimumDuration(0);
    box.setAutoClose(false);
    box.setAutoReset(false);

    QString where = printer.outputFileName();
    if (where.isEmpty())
        where = QPrinterInfo::printerInfo(printer.printerName()).location();
    if (where.isEmpty())
        where = u"local port"_s;
    auto progress = [&](int number, int done, int total) {
        QString line1 = u"Now printing Page %d of"_s;
        line1.replace(u"%d"_s, QString::number(number));
        // Filled part by part, so a "%s" inside a printer's name stays as it is.
        const QStringList parts = QString(u"on the %s on %s"_s).split(u"%s"_s);
        const QString line3 =
            parts.at(0) + (printer.printerName().isEmpty() ? u"printer"_s : printer.printerName()) +
            parts.at(1) + where + parts.at(2);
        box.setLabelText(line1 + u'\n' + m_documentName + u'\n' + line3);
        box.setMaximum(total);
        box.setValue(done);
        QCoreApplication::processEvents();
        return !box.wasCanceled();
    };
    setCursor(Qt::WaitCursor);
    const bool printed = printDocument(*m_document, printer, progress);
    if (printed)
        box.setValue(box.maximum());
    unsetCursor();
    box.close();
    return printed;
}

} // namespace korva::reports
