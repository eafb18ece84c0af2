/*
 * Builds the account key by joining name and password, rejects keys that fail the bare-name test
 * with a fixed Windows-1251 refusal, and percent-encodes remote names before they go into
 * addresses.
 */
#include "account/accountkey.h"

#include "core/cp1251.h"
#include "core/error.h"
#include "core/textfile.h"

namespace zel {

const std::string kUnsafeKeyMessage =
    Cp1251FromUtf8("Имя и пароль не должны содержать символы \"/\", \"\\\", \"..\" и управляющие символы");

std::string AccountKey(const std::string& name, const std::string& password) {
    // No separator is added, so name "ab" with password "c" and name "a" with password "bc" both
    // give the key "abc".
    return name + password;
}

bool IsSafeAccountKey(const std::string& key) {
    return IsBareName(key);
}

void CheckAccountKey(const std::string& key) {
    if (!IsSafeAccountKey(key)) {
        throw GameError(kUnsafeKeyMessage);
    }
}

std::string PercentEncode(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // The cast to unsigned char keeps bytes above 127 non-negative, so b >> 4 indexes kHex
        // within 0..15; a space 0x20 becomes "%20".
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

} // namespace zel
