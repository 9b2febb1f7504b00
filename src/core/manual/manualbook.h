#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// The clerk's manual: Markdown pages kept in docs/manual and built into the
// program. contents.md lists the pages in reading order; a window's page
// names the window on its first line ("<!-- window: frmMain -->"), so F1 in
// that window opens it.
namespace korva::manual {

struct ManualPage {
    QString file;        // "complaint-list.md"
    QString title;       // as contents.md links it
    QStringList windows; // the objectNames of the windows it documents
};

class ManualBook
{
public:
    // Reads the manual built into the program (or from another folder, for
    // tests and for writing it before it is built in).
    static ManualBook builtIn();
    static ManualBook fromFolder(const QString &folder);

    bool isEmpty() const { return m_pages.isEmpty(); }
    QList<ManualPage> pages() const { return m_pages; }
    // The folder or resource path the pages are read from ("qrc:/manual/" or a file URL).
    QUrl baseUrl() const { return m_base; }
    QUrl urlOf(const QString &file) const { return m_base.resolved(QUrl(file)); }
    QString contentsFile() const { return QStringLiteral("contents.md"); }
    // The page of a window, or empty when it has none.
    QString pageOfWindow(const QString &objectName) const;
    // A page's Markdown text (empty when there is no such page).
    QString markdown(const QString &file) const;

private:
    QUrl m_base;
    QString m_root; // the same as a path QFile reads (":/manual" or a folder)
    QList<ManualPage> m_pages;
};

// Writes the whole manual as one PDF for printing: a title page, the contents
// with page numbers, then each page of the manual from a new sheet, numbered
// at the foot. False with *error set when the file cannot be written.
bool writeManualPdf(const ManualBook &book, const QString &path, QPageSize::PageSizeId paper,
                    QString *error);

} // namespace korva::manual
