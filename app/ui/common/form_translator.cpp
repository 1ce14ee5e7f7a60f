/*
 * Puts language texts on Qt objects in two ways. applyPositionalTexts walks a binding table and
 * looks objects up by name, while TranslateComponentTree walks the object tree and looks texts up
 * by tag number. Both end in setObjectText, which picks the setter that suits the object's class.
 */
#include "form_translator.h"

#include "app/core/texts/text_source.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace varnell {

void setObjectText(QObject* object, TextProperty property, const QString& text) {
    // QAction is not a QWidget, so it has to be handled before the widget cast below.
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (property == TextProperty::Hint) {
            action->setToolTip(text);
            action->setStatusTip(text);
        } else {
            action->setText(text);
        }
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return;
    if (property == TextProperty::Hint) {
        widget->setToolTip(text);
        widget->setStatusTip(text);
        return;
    }
    // The class checks come before isWindow() because a QMenu is itself a window and would
    // otherwise get a window title. A widget of another class that is not a window ignores a
    // Caption and takes only a Title.
    if (auto* menu = qobject_cast<QMenu*>(widget))
        menu->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (widget->isWindow() || property == TextProperty::Title)
        widget->setWindowTitle(text);
}

QStringList applyPositionalTexts(QObject* root, const TextSource& texts,
                                 std::span<const TextBinding> bindings) {
    QStringList missing;
    for (const TextBinding& b : bindings) {
        const QString name = QString::fromLatin1(b.objectName);
        // A tool bar action and its button share the name: both take the text.
        QList<QObject*> objects = root->findChildren<QObject*>(name);
        // findChildren searches all descendants but not root itself, so root is added by hand.
        if (root->objectName() == name)
            objects.prepend(root);
        if (objects.isEmpty()) {
            // A name without an object is reported and the remaining bindings are still applied.
            missing << name;
            continue;
        }
        const QString text = texts.text(QString::fromLatin1(b.section), b.position);
        for (QObject* object : objects)
            setObjectText(object, b.property, text);
    }
    return missing;
}

void TranslateComponent(QObject* component, int tag, const QString& section,
                        const TextSource& texts) {
    const QString value = texts.tagText(tag, section);
    if (value.isEmpty())
        return;
    // Only the first "|" splits: "Open|Open a file" sets both parts, "Open" only the caption and
    // "|Open a file" only the hint.
    const int bar = value.indexOf(QLatin1Char('|'));
    const QString caption = bar < 0 ? value : value.left(bar);
    const QString hint = bar < 0 ? QString() : value.mid(bar + 1);
    if (!caption.isEmpty())
        setObjectText(component, TextProperty::Caption, caption);
    if (!hint.isEmpty())
        setObjectText(component, TextProperty::Hint, hint);
}

void TranslateComponentTree(QObject* component, const QString& section, const TextSource& texts) {
    // An object without the property yields 0 and is skipped, but its children are still visited.
    const int tag = component->property(kTagProperty).toInt();
    if (tag > 0)
        TranslateComponent(component, tag, section, texts);
    // An action's submenu is followed through menu(), since the entries need not be children of
    // the action. An entry reached again through its owner just gets the same text twice.
    if (auto* action = qobject_cast<QAction*>(component)) {
        if (QMenu* menu = action->menu())
            for (QAction* item : menu->actions())
                TranslateComponentTree(item, section, texts);
        return;
    }
    for (QObject* child : component->children())
        TranslateComponentTree(child, section, texts);
}

} // namespace varnell
