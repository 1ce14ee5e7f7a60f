#pragma once
// Applying language texts to forms: positional texts by a table of bindings (section, position,
// component name, property) and the tag translator, which sets caption and hint of every
// component whose "tag" property is positive from the tag entry of that number.

#include <QString>

#include <span>

class QObject;

namespace varnell {

class TextSource;

enum class TextProperty { Caption, Hint, Title };

struct TextBinding {
    const char* section;
    int position;
    const char* objectName;
    TextProperty property;
};

// The property that holds a component's tag number (positive: translated by tag).
inline constexpr char kTagProperty[] = "tag";

// Sets a caption (text of actions, buttons, labels, check boxes; title of menus and windows),
// a hint (tool tip and status tip) or a title on one object.
void setObjectText(QObject* object, TextProperty property, const QString& text);

// Applies each binding to the child of `root` of that name (or `root` itself). Positional
// texts are assigned even when empty. Returns the names of bindings that found no object.
QStringList applyPositionalTexts(QObject* root, const TextSource& texts,
                                 std::span<const TextBinding> bindings);

// One component: the tag entry split at the first "|" into caption and hint; an empty entry
// changes nothing, an empty part leaves that property as it is.
void TranslateComponent(QObject* component, int tag, const QString& section,
                        const TextSource& texts);

// The component when its tag is positive, then everything it owns (menus: their actions).
void TranslateComponentTree(QObject* component, const QString& section, const TextSource& texts);

} // namespace varnell
