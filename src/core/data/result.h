#pragma once

#include <QString>

namespace korva::data {

// What a store's read or write came to: success, or the engine's reason in
// words a window can put into its message box (after its own first line).
struct Result {
    bool ok = true;
    QString error;

    static Result success() { return {}; }
    static Result failure(const QString &why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

} // namespace korva::data
