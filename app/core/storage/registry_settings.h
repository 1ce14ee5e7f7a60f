#pragma once
// The program's stored settings: the registry key of the current user is a QSettings store
// (organisation "Orrowin", application "Varnell"); a subkey is a group, an empty subkey the
// key itself. Binary values are QByteArrays holding the exact bytes of the stored layouts.
// Readers never fail loudly: missing or malformed values give the default or false.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace varnell {

inline constexpr char kSettingsOrganisation[] = "Orrowin";
inline constexpr char kSettingsApplication[] = "Varnell";

QString ReadSettingString(const QString& subkey, const QString& name, const QString& def);
void WriteSettingString(const QString& subkey, const QString& name, const QString& text);

int32_t ReadSettingInteger(const QString& subkey, const QString& name, int32_t def);
void WriteSettingInteger(const QString& subkey, const QString& name, int32_t value);

// Reads a binary value into buffer when it holds at most maxSize bytes; false (buffer
// unchanged) when the value is missing, not binary or larger.
bool ReadSettingBinary(const QString& subkey, const QString& name, QByteArray& buffer,
                       qsizetype maxSize);
// False when the store cannot be written.
bool WriteSettingBinary(const QString& subkey, const QString& name, const QByteArray& bytes);

// True only when the value exists, is binary and holds exactly size bytes.
bool ReadSettingRecord(const QString& subkey, const QString& name, QByteArray& buffer,
                       qsizetype size);
void WriteSettingRecord(const QString& subkey, const QString& name, const QByteArray& bytes);

} // namespace varnell
