#pragma once
// The texts the forms read: positional texts by section and position, and the tag entries of
// the tag translator (already decoded). The program's implementation sits on the language
// file's text table; tests can give a table of their own.

#include <QString>

namespace varnell {

class TextSource {
public:
    virtual ~TextSource() = default;
    // Text `position` of `section` (section name without regard to case); empty when missing.
    virtual QString text(const QString& section, int position) const = 0;
    // The decoded tag entry `tag` of `section`; empty when missing.
    virtual QString tagText(int tag, const QString& section) const = 0;
};

} // namespace varnell
