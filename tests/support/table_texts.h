#pragma once
// A language for forms made in tests: positional texts and tag entries from a table the test
// fills. A text the table does not hold is empty, or, for tests that check which text reached
// a control, named after its place ("Common 11").

#include "app/core/texts/text_source.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace varnell::test {

class TableTexts final : public TextSource {
public:
    enum class Missing { Empty, NamedByPlace };

    explicit TableTexts(Missing missing = Missing::Empty) : missing_(missing) {}

    void set(const QString& section, int position, const QString& text) {
        texts_.insert({section.toLower(), position}, text);
    }
    // The texts of a section from position 0 on.
    void setSection(const QString& section, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i)
            set(section, i, texts.at(i));
    }
    void setTag(int tag, const QString& text) { tags_.insert(tag, text); }

    QString text(const QString& section, int position) const override {
        const auto found = texts_.constFind({section.toLower(), position});
        if (found != texts_.constEnd())
            return *found;
        return missing_ == Missing::NamedByPlace
                   ? QStringLiteral("%1 %2").arg(section).arg(position)
                   : QString();
    }
    QString tagText(int tag, const QString&) const override { return tags_.value(tag); }

private:
    Missing missing_;
    QMap<QPair<QString, int>, QString> texts_;
    QMap<int, QString> tags_;
};

} // namespace varnell::test
