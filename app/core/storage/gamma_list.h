#pragma once
// The gamma list: the gamma values offered by the gamma dialog, stored as a 32-bit count N
// followed by N 80-bit extended values ("GammasBuffer", with its byte count in
// "GammasBufSize"). The dialog shows the values as texts with a fixed number of decimals.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace varnell {

// The list a new gamma dialog holds: "1.40", "1.70", "2.20".
QStringList DefaultGammaTexts();

// A gamma value as the dialog shows it: afterPoint decimals, no spaces.
QString FormatGamma(long double value, int afterPoint = 2);
// The value of a text with "." as the decimal separator, or none when it is not a number.
std::optional<long double> ParseGamma(const QString& text);

// Reads the count and the values; none on a short stream or a negative count.
std::optional<std::vector<long double>> ReadGammaValues(QIODevice& stream);
// The dialog's LoadList: the texts of the stored values, or the default list on any error.
QStringList LoadGammaList(QIODevice& stream, int afterPoint = 2);
// The dialog's SaveList: the count and the values of the texts. Writing stops at the first
// text that is not a number, and the count says how many values follow, so the stream stays
// readable. False when the stream cannot be written.
bool SaveGammaList(QIODevice& stream, const QStringList& texts);

// From and to the settings store. ReadStoredGammaList leaves texts as they are when the store
// holds no gamma list; a stored list that cannot be read gives the default list.
bool ReadStoredGammaList(QStringList& texts, int afterPoint = 2);
void WriteStoredGammaList(const QStringList& texts);

} // namespace varnell
