#pragma once
// The one converter between the program's Windows-1251 bytes and Unicode. Every text inside the
// program is Windows-1251; Unicode appears only where a text meets a screen, a source literal or a
// web page. The table is asked of glibc's iconv once rather than typed in.

#include <string>
#include <string_view>

namespace zel {

// The UTF-16 code unit of one Windows-1251 byte (the one unassigned byte becomes "?").
char16_t UnicodeOfCp1251(unsigned char byte);
// The Windows-1251 byte of one UTF-16 code unit; characters the code page lacks become "?".
char Cp1251OfUnicode(char16_t unit);

// Readable UTF-8 source literals and UTF-8 files to the program's bytes, and back.
std::string Cp1251FromUtf8(std::string_view utf8);
std::string Utf8FromCp1251(std::string_view bytes);

} // namespace zel
