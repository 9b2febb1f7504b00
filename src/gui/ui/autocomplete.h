#pragma once

class QComboBox;

namespace korva {

// Type-ahead completion of a street drop-down from its list (see the .cpp).
// keyAscii is the typed character code; it is set to 0 when the completion
// has handled the key. mode 1 compares without regard to letter case.
void autoCompleteCombo(QComboBox *combo, int &keyAscii, int mode);

// Whether the text last typed into a street box matched none of its list
// entries: set by autoCompleteCombo, read and cleared by the street checks.
bool comboNoMatch(const QComboBox *combo);
void setComboNoMatch(QComboBox *combo, bool noMatch);

// Makes a drop-down a street box: typed letters become capitals, then
// autoCompleteCombo completes them (mode 1).
void installStreetTypeAhead(QComboBox *combo);

} // namespace korva
