#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace korva::reports {

class Document;

// The print-preview surface: shows the pages of a laid-out document with its
// own navigation (first, previous, page number, next, last), printing and a
// zoom menu. It paints the pages with the same routine as the printer and
// PDF files. The document is not owned and must outlive the surface's use
// of it.
class PreviewSurface : public QWidget
{
    Q_OBJECT
public:
    enum class Zoom { WholePage, PageWidth, TwoPages, Thumbnail };

    explicit PreviewSurface(QWidget *parent = nullptr);
    ~PreviewSurface() override;

    void setDocument(const Document *document);
    const Document *document() const { return m_document; }
    // The name the progress box gives the print job.
    void setDocumentName(const QString &name) { m_documentName = name; }

    int pageCount() const;
    int currentPage() const { return m_current; } // 1-based; 0 without pages
    void setCurrentPage(int page);
    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);

    // The printer dialog, then printing with the progress box.
    void print();
    // Prints on a prepared printer with the "Printing..." progress box and its
    // "Cancel" button; false when cancelled or failed.
    bool printTo(QPrinter &printer);

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Canvas;
    void updateControls();

    QToolButton *firstButton;
    QToolButton *previousButton;
    QSpinBox *pageSpin;
    QLabel *pageCountLabel;
    QToolButton *nextButton;
    QToolButton *lastButton;
    QToolButton *printButton;
    QToolButton *zoomButton;
    QMenu *zoomMenu;
    QList<QAction *> m_zoomActions; // in the order of Zoom

    const Document *m_document = nullptr;
    QString m_documentName;
    int m_current = 0;
    Zoom m_zoom = Zoom::PageWidth;
    QScrollArea *m_scroll;
    Canvas *m_canvas;
};

} // namespace korva::reports
