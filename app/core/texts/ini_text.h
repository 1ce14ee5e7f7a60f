#pragma once
// The bridge between the Qt-free ini reader and the program's texts: language files are 8-bit
// text in the system's encoding, which is UTF-8 here.

#include <QString>

#include <string>

namespace varnell {

QString FromIniText(const std::string& bytes);
std::string ToIniText(const QString& text);
// A path in the form the file system functions of the standard library take.
std::string LocalPath(const QString& path);

} // namespace varnell
