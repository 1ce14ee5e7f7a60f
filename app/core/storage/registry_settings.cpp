/*
 * Reads and writes single settings values through QSettings, with a short-lived store object made
 * for each call. The typed functions go through readValue and writeValue, which build the key path
 * and check the state of the store. Binary readers add a type test in readBytes and then their own
 * size test. WriteSettingBinary alone passes on whether the write succeeded.
 */
#include "registry_settings.h"

#include <QSettings>
#include <QVariant>

namespace varnell {

namespace {

// The key path of a value: "subkey/name", or the name itself in the program key. Backslashes
// of nested subkeys become group separators.
QString keyOf(const QString& subkey, const QString& name) {
    if (subkey.isEmpty())
        return name;
    QString group = subkey;
    // Only the subkey is converted: subkey A\B with name C gives A/B/C.
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + name;
}

QVariant readValue(const QString& subkey, const QString& name) {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                       QString::fromLatin1(kSettingsApplication));
    // The invalid QVariant returned here looks the same to the readers as a missing value.
    if (settings.status() != QSettings::NoError)
        return {};
    return settings.value(keyOf(subkey, name));
}

bool writeValue(const QString& subkey, const QString& name, const QVariant& value) {
    QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                       QString::fromLatin1(kSettingsApplication));
    if (!settings.isWritable())
        return false;
    settings.setValue(keyOf(subkey, name), value);
    // setValue may leave the change in memory; sync writes it out, so the status below covers this
    // write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool readBytes(const QString& subkey, const QString& name, QByteArray& bytes) {
    const QVariant value = readValue(subkey, name);
    // The stored type is compared, not converted, since toByteArray would also turn a stored
    // string into bytes.
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    bytes = value.toByteArray();
    return true;
}

} // namespace

QString ReadSettingString(const QString& subkey, const QString& name, const QString& def) {
    const QVariant value = readValue(subkey, name);
    if (!value.isValid() || !value.canConvert<QString>())
        return def;
    return value.toString();
}

void WriteSettingString(const QString& subkey, const QString& name, const QString& text) {
    writeValue(subkey, name, text);
}

int32_t ReadSettingInteger(const QString& subkey, const QString& name, int32_t def) {
    const QVariant value = readValue(subkey, name);
    bool ok = false;
    // ok stays false for a missing value as well as for text that is not a number, so both give
    // def; a stored string "12" gives 12.
    const int number = value.toInt(&ok);
    return ok ? static_cast<int32_t>(number) : def;
}

void WriteSettingInteger(const QString& subkey, const QString& name, int32_t value) {
    writeValue(subkey, name, static_cast<int>(value));
}

bool ReadSettingBinary(const QString& subkey, const QString& name, QByteArray& buffer,
                       qsizetype maxSize) {
    // A local copy keeps buffer unchanged when the size test fails.
    QByteArray bytes;
    if (!readBytes(subkey, name, bytes) || bytes.size() > maxSize)
        return false;
    buffer = bytes;
    return true;
}

bool WriteSettingBinary(const QString& subkey, const QString& name, const QByteArray& bytes) {
    return writeValue(subkey, name, bytes);
}

bool ReadSettingRecord(const QString& subkey, const QString& name, QByteArray& buffer,
                       qsizetype size) {
    QByteArray bytes;
    if (!readBytes(subkey, name, bytes) || bytes.size() != size)
        return false;
    buffer = bytes;
    return true;
}

void WriteSettingRecord(const QString& subkey, const QString& name, const QByteArray& bytes) {
    writeValue(subkey, name, bytes);
}

} // namespace varnell
