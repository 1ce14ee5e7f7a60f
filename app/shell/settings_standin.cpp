/*
 * Reads and writes single text settings through QSettings, with the subkey as group. The record
 * functions use no storage: loading resets the record to its defaults and saving does nothing.
 */
#include "settings_standin.h"

#include <QSettings>

namespace varnell {

namespace {

// "DirSection" and "ImageDirectory" give "DirSection/ImageDirectory"; without a subkey the name
// stands at the top level.
QString keyOf(const QString& subkey, const QString& name) {
    return subkey.isEmpty() ? name : subkey + QLatin1Char('/') + name;
}

QSettings store() {
    return QSettings(QStringLiteral("Orrowin"), QStringLiteral("Varnell"));
}

} // namespace

QString ReadSettingString(const QString& subkey, const QString& name, const QString& fallback) {
    const QVariant value = store().value(keyOf(subkey, name));
    // A value of another type, such as a number, is treated like a missing one.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return fallback;
    return value.toString();
}

void WriteSettingString(const QString& subkey, const QString& name, const QString& text) {
    store().setValue(keyOf(subkey, name), text);
}

bool LoadConfigSettings(ConfigSettingsStandIn& record) {
    // The whole record is replaced so that no earlier values survive, and false tells the caller
    // that nothing was loaded.
    record = ConfigSettingsStandIn{};
    return false;
}

void SaveConfigSettings(const ConfigSettingsStandIn&) {}

bool LoadLocalSettings(LocalSettingsStandIn& record) {
    record = LocalSettingsStandIn{};
    return false;
}

void SaveLocalSettings(const LocalSettingsStandIn&) {}

} // namespace varnell
