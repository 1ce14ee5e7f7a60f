#pragma once
// The forms' view of the language file: positional texts from the text table and decoded tag
// entries from the tag translator.

#include "language_texts.h"
#include "text_source.h"
#include "ycl_language.h"

namespace varnell {

class LanguageTextSource final : public TextSource {
public:
    LanguageTextSource(const TLanguage& table, TYclLanguage& tags) : table_(table), tags_(tags) {}
    QString text(const QString& section, int position) const override {
        return table_.GetString(section, position);
    }
    QString tagText(int tag, const QString& section) const override {
        return tags_.ReadTagText(tag, section);
    }

private:
    const TLanguage& table_;
    TYclLanguage& tags_;
};

} // namespace varnell
