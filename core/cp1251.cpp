/*
 * Converts between Windows-1251 bytes and Unicode through one table that is built lazily on first
 * use. The table's constructor asks iconv for each of the 256 bytes, and then fills a reverse map
 * from the results. The UTF-8 helpers decode or encode one code point at a time. Each code point
 * maps to one byte, and each byte maps to one UTF-16 unit.
 */
#include "core/cp1251.h"

#include <array>
#include <iconv.h>
#include <unordered_map>

namespace zel {
namespace {

struct Cp1251Table {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, char> fromUnicode;

    // When iconv cannot be opened, or a byte does not convert, the table uses '?' for that byte,
    // except that bytes below 128 stand for themselves.
    Cp1251Table() {
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1251");
        const bool open = cd != reinterpret_cast<iconv_t>(-1);
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[4] = {};
            char* inPtr = &in;
            char* outPtr = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof(out);
            char16_t cp = u'?';
            // outLeft of 2 means exactly one UTF-16LE unit was written, low byte first: output
            // bytes 0x10, 0x04 give 0x0410.
            if (open && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == 0 && outLeft == 2) {
                cp = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                           (static_cast<unsigned char>(out[1]) << 8));
            } else if (b < 128) {
                cp = static_cast<char16_t>(b);
            }
            toUnicode[static_cast<std::size_t>(b)] = cp;
            if (open) {
                // Resets the converter's state, so that a byte that failed leaves nothing behind
                // for the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        if (open) {
            iconv_close(cd);
        }
        // The lowest byte wins where two bytes share a character.
        for (int b = 255; b >= 0; --b) {
            fromUnicode[toUnicode[static_cast<std::size_t>(b)]] = static_cast<char>(b);
        }
    }
};

const Cp1251Table& Table() {
    // A function-local static, built once on first call and thread-safe to initialise under C++11.
    static const Cp1251Table table;
    return table;
}

// Next code point of a UTF-8 text; a malformed sequence yields U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // This rejects a sequence cut off by the end of the text: a lone 0xC3 at index 0 of a one-byte
    // text has extra 1, and 0 + 1 >= 1.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char16_t UnicodeOfCp1251(unsigned char byte) {
    return Table().toUnicode[byte];
}

char Cp1251OfUnicode(char16_t unit) {
    // ASCII maps to itself without a map lookup.
    if (unit < 128) {
        return static_cast<char>(unit);
    }
    const auto& map = Table().fromUnicode;
    const auto it = map.find(unit);
    return it == map.end() ? '?' : it->second;
}

std::string Cp1251FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // Code points beyond the BMP do not fit a char16_t and become '?'. U+FFFD from malformed
        // input goes through the map like any other unit.
        out.push_back(cp > 0xFFFF ? '?' : Cp1251OfUnicode(static_cast<char16_t>(cp)));
    }
    return out;
}

std::string Utf8FromCp1251(std::string_view bytes) {
    std::string out;
    // Only a capacity hint; most non-ASCII characters take two UTF-8 bytes.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        AppendUtf8(out, UnicodeOfCp1251(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace zel
