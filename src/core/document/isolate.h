#pragma once

#include <QString>

namespace korva::reports {

// Stored text (a street, an identifier, a crew's name) placed among the
// program's own words on a page or in a message. When it holds right-to-left
// letters or bidirectional controls (embeddings, overrides, isolates, the
// marks U+200E and U+200F), it is wrapped in FSI ... PDI (U+2068, U+2069):
// its own direction is kept, and whatever it starts ends with it, so the
// words around it still read left to right. Before wrapping, its isolates
// are balanced and paragraph separators (CR, LF, U+2029 and the like, which
// would end the isolate early) become blanks. Any other text is returned
// unchanged.
QString isolated(const QString &stored);

} // namespace korva::reports
