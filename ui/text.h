#pragma once
// Conversion between the program's Windows-1251 bytes and the QString that a widget shows.
// Used only where a text reaches or leaves the screen; everything inside stays bytes.

#include <QString>

#include <string>

namespace zel {

QString FromCp1251(const std::string& bytes);
// Characters that Windows-1251 cannot hold become "?".
std::string ToCp1251(const QString& text);

} // namespace zel
