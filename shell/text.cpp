/*
 * Converts between Windows-1251 bytes and QString through one table built on first use: a
 * byte-to-UTF-16 array and its reverse hash. FromCp1251 maps each byte to exactly one character;
 * ToCp1251 passes ASCII straight through and writes '?' for any character the hash lacks.
 */
#include "shell/text.h"

#include <QHash>

#include <array>
#include <iconv.h>

namespace zel {
namespace {

// The 256 code points of Windows-1251, asked of glibc's iconv once rather than typed in.
struct Cp1251Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    Cp1251Table() {
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1251");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[4] = {};
            char* inPtr = &in;
            char* outPtr = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof(out);
            char16_t cp = u'?';
            // A conversion counts only when exactly one UTF-16 unit, two of the four output bytes,
            // was written; otherwise bytes below 128 map to themselves and the rest to '?'.
            if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == 0 &&
                outLeft == 2) {
                cp = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                           (static_cast<unsigned char>(out[1]) << 8));
            } else if (b < 128) {
                cp = static_cast<char16_t>(b);
            }
            toUnicode[static_cast<std::size_t>(b)] = cp;
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                // Resets the converter's shift state so that each byte is converted on its own.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
        }
        // Inserting from 255 down lets each later insert replace an earlier one, so where several
        // bytes share a character the lowest byte is kept.
        for (int b = 255; b >= 0; --b) {
            fromUnicode.insert(toUnicode[static_cast<std::size_t>(b)], static_cast<char>(b));
        }
    }
};

const Cp1251Table& Table() {
    // Built once on first use; C++ runs a function-local static's initialization only once, even
    // across threads.
    static const Cp1251Table table;
    return table;
}

} // namespace

QString FromCp1251(const std::string& bytes) {
    const auto& t = Table().toUnicode;
    QString s;
    s.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = s.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = QChar(t[static_cast<unsigned char>(bytes[i])]);
    }
    return s;
}

std::string ToCp1251(const QString& text) {
    const auto& map = Table().fromUnicode;
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        if (c.unicode() < 128) {
            out.push_back(static_cast<char>(c.unicode()));
            continue;
        }
        auto it = map.constFind(c.unicode());
        out.push_back(it == map.constEnd() ? '?' : it.value());
    }
    return out;
}

std::string Cp1251FromUtf8(const char* utf8) {
    return ToCp1251(QString::fromUtf8(utf8));
}

} // namespace zel
