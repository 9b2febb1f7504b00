#include "ui/autocomplete.h"

#include "ui/keypress.h"
#include "ui/window.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
constexpr char kNoMatch[] = "korvaComboNoMatch";
}

bool comboNoMatch(const QComboBox *combo)
{
    return combo->property(kNoMatch).toBool();
}

void setComboNoMatch(QComboBox *combo, bool noMatch)
{
    combo->setProperty(kNoMatch, noMatch);
}

void autoCompleteCombo(QComboBox *combo, int &keyAscii, int mode)
{
    setComboNoMatch(combo, false);
    if (keyAscii == 13) {
        // Enter moves on to the next field; the drop-down still gets the key.
        ui::focusNextControl(combo);
        return;
    }
    if (keyAscii <= 31)
        return;

    QLineEdit *edit = combo->lineEdit();
    if (!edit)
        return;
    const QString text = edit->text();
    int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    int selLength = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    selStart = qBound(0, selStart, int(text.size()));
    const QString built =
        text.left(selStart) + QChar(char16_t(keyAscii)) + text.mid(selStart + selLength);
    keyAscii = 0;

    const Qt::CaseSensitivity cs = mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int match = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(built, cs)) {
            match = i;
            break;
        }
    }
    if (match >= 0) {
        combo->setCurrentIndex(match);
        combo->setEditText(combo->itemText(match));
    } else {
        combo->setCurrentIndex(-1);
        combo->setEditText(built);
        setComboNoMatch(combo, true);
    }
    // The completed remainder is selected, so the next key replaces it.
    const int full = int(edit->text().size());
    edit->setSelection(int(built.size()), full - int(built.size()));
    if (full == int(built.size()))
        edit->setCursorPosition(int(built.size()));
}

void installStreetTypeAhead(QComboBox *combo)
{
    ui::KeyPressFilter::install(combo, [combo](int &keyAscii) {
        ui::upperCaseKey(keyAscii);
        autoCompleteCombo(combo, keyAscii, 1);
    });
}

} // namespace korva
