/*
 * Reads whole files in binary mode and splits the lines itself, so that CR handling does not
 * depend on the platform. Writes go through a temporary file renamed over the target. Integer
 * parsing follows one strict rule shared by the throwing and non-throwing forms.
 */
#include "core/textfile.h"

#include "core/error.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zel {

std::vector<std::string> ReadTextLines(const std::string& fileName, bool loneCrEndsLine) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw GameError("File not found");
    }
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        // With loneCrEndsLine the search stops at a CR too. For "a\r\nb" it finds 1, the CR LF
        // check moves it to 2, the length trims to 1 giving "a", and start becomes 3.
        std::size_t end = content.find_first_of(loneCrEndsLine ? "\r\n" : "\n", start);
        if (end != std::string::npos && content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') {
            ++end; // CR LF is one line end
        }
        if (end == std::string::npos) {
            lines.push_back(content.substr(start)); // last line without an end
            break;
        }
        std::size_t len = end - start;
        // A CR before the LF is trimmed here as well when only LF is searched.
        if (len > 0 && content[end - 1] == '\r') {
            --len;
        }
        lines.push_back(content.substr(start, len));
        // A text ending in a line end adds no empty last line, since the loop stops once start
        // reaches the size.
        start = end + 1;
    }
    return lines;
}

void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    WriteFileBytes(fileName, content);
}

const std::string& LineReader::Next() {
    if (next_ < lines_.size()) {
        return lines_[next_++];
    }
    // Counting on past the end keeps LineNumber growing for each empty line handed out.
    ++next_;
    return empty_;
}

bool TryStrToInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone or a sign alone do not read as an integer.
    if (i >= text.size()) {
        return false;
    }
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
        // Stopping just above INT_MAX + 1 keeps v far from long long overflow while still
        // admitting "-2147483648", whose magnitude is INT_MAX + 1.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            return false;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > INT_MAX || v < INT_MIN) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const std::string& text) {
    int value = 0;
    if (!TryStrToInt(text, value)) {
        throw GameError("'" + text + "' is not a valid integer value");
    }
    return value;
}

std::string IntToStr(long long value) {
    return std::to_string(value);
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes) {
    // The temporary name sits beside the target, so rename replaces it within one directory.
    const std::string temp = fileName + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw GameError("File access denied");
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            throw GameError("File access denied");
        }
    }
    if (std::rename(temp.c_str(), fileName.c_str()) != 0) {
        std::remove(temp.c_str());
        throw GameError("File access denied");
    }
}

bool IsBareName(std::string_view name) {
    // Any "..", even inside a name such as "a..b", is refused.
    if (name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        // Bytes of 128 and above, the code page's letters, pass.
        if (static_cast<unsigned char>(c) < 32) {
            return false;
        }
    }
    return true;
}

} // namespace zel
