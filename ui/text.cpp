/*
 * Converts between Windows-1251 bytes and QString, one character per byte.
 */
#include "ui/text.h"

#include "core/cp1251.h"

namespace zel {

QString FromCp1251(const std::string& bytes) {
    QString s;
    // Each byte yields exactly one QChar, so the string is sized once and filled in place.
    s.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = s.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = QChar(UnicodeOfCp1251(static_cast<unsigned char>(bytes[i])));
    }
    return s;
}

std::string ToCp1251(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        out.push_back(Cp1251OfUnicode(c.unicode()));
    }
    return out;
}

} // namespace zel
