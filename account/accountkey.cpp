#include "account/accountkey.h"

#include "battle/error.h"

namespace zel {

// "Имя и пароль не должны содержать символы "/", "\", ".." и управляющие символы"
const char* const kUnsafeKeyMessage =
    "\xc8\xec\xff \xe8 \xef\xe0\xf0\xee\xeb\xfc \xed\xe5 \xe4\xee\xeb\xe6\xed\xfb \xf1\xee\xe4\xe5\xf0\xe6\xe0\xf2\xfc "
    "\xf1\xe8\xec\xe2\xee\xeb\xfb \"/\", \"\\\", \"..\" \xe8 \xf3\xef\xf0\xe0\xe2\xeb\xff\xfe\xf9\xe8\xe5 "
    "\xf1\xe8\xec\xe2\xee\xeb\xfb";

std::string AccountKey(const std::string& name, const std::string& password) {
    return name + password;
}

bool IsSafeAccountKey(const std::string& key) {
    if (key.find('/') != std::string::npos || key.find('\\') != std::string::npos ||
        key.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : key) {
        if (static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    return true;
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
