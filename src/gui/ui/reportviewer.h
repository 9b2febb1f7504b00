#pragma once

#include "document/document.h"
#include "ui/form.h"

class QLabel;
class QPushButton;
class QTimer;

namespace korva {

namespace reports {
class PreviewSurface;
}

// The viewer window every printable document is shown in. It loads with the
// "Working" label showing, builds its document on the single tick of m_timer
// one second later (hourglass meanwhile), then shows the preview surface and
// "&Save as a PDF ". A window of a particular document derives from it and
// says what to build and which window comes back when it closes.
class ReportViewer : public ui::Form
{
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    reports::Document &document() { return m_document; }
    const reports::Document &document() const { return m_document; }

    // The file name "&Save as a PDF " offers, without ".pdf": the document's
    // name, by default the window's caption and today's date.
    virtual QString pdfName() const;
    // The folder the PDF dialog starts in: the one a PDF was last saved in
    // (remembered per user), else the user's Documents folder, else home.
    static QString pdfFolder();
    // "what 2026-03-11": a document's name with today's date.
    static QString datedName(const QString &what);

protected:
    // The surface, the "please wait" label, the buttons and the timer that
    // lays the document out once the window shows.
    reports::PreviewSurface *m_surface;
    QLabel *m_waitLabel;
    QPushButton *m_pdfButton;
    QPushButton *m_exitButton;
    QTimer *m_timer;

    // Lays the document out (startDoc() ... endDoc()). Returns true when it is
    // complete: the window then shows it. A builder that finds nothing to
    // report shows its own message and returns false: the window closes.
    virtual bool buildDocument(reports::Document &document) = 0;
    // Shows the window that comes back when this one closes (a report window
    // reads and clears FromReportOptions here as its design says). Runs in
    // the unload step, also after a builder found nothing to report.
    virtual void showReturningWindow() {}

    // Hides the surface, starts m_timer and centres the window. A window that
    // does more at load calls this first.
    void onLoad() override;
    void onUnload() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Escape closes the window, as "E&xit" does.

private:
    void onTimer();
    void onSavePdfClicked();
    void onResized();

    reports::Document m_document;
};

} // namespace korva
