#pragma once
// Small checks shared by the file and transfer tests: the bytes a list of lines makes on disk,
// and the program's text of the error an action throws.

#include "core/error.h"

#include <functional>
#include <string>
#include <vector>

namespace zel::test {

inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) {
        s += l + "\r\n";
    }
    return s;
}

inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const GameError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace zel::test
