#include "document/isolate.h"

#include <QList>

namespace korva::reports {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

// Whether the character can change the order of text beside it.
bool turnsText(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return c == 0x200E; // the left-to-right mark, for symmetry with U+200F
    }
}

} // namespace

QString isolated(const QString &stored)
{
    bool needed = false;
    for (const char32_t c : stored.toUcs4()) {
        if (turnsText(c)) {
            needed = true;
            break;
        }
    }
    if (!needed)
        return stored;

    QString text;
    text.reserve(stored.size() + 2);
    text += QChar(kFirstStrongIsolate);
    int open = 0;
    for (const QChar c : stored) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++open;
            text += c;
            break;
        case QChar::DirPDI:
            // One without an isolate of its own would close ours.
            if (open > 0) {
                --open;
                text += c;
            }
            break;
        case QChar::DirB: text += u' '; break;
        default: text += c; break;
        }
    }
    for (; open > 0; --open)
        text += QChar(kPopDirectionalIsolate);
    text += QChar(kPopDirectionalIsolate);
    return text;
}

} // namespace korva::reports
