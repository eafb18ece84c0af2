#pragma once
// The one error type of the client. Operations throw it with the program's own text;
// the event-handler boundary catches it and shows the error box.

#include <stdexcept>
#include <string>

namespace zel {

class GameError : public std::runtime_error {
  public:
    explicit GameError(const std::string& text) : std::runtime_error(text) {}
};

// Longest error text an error box shows whole. Some errors quote what they could not read (a
// line of a damaged file, a server's reply); the box shows the start of such a text.
inline constexpr std::size_t kMaxBoxTextBytes = 300;

// The text as the error box shows it: cut to kMaxBoxTextBytes, ending in "..." when cut.
inline std::string BoxText(const std::string& text) {
    return text.size() <= kMaxBoxTextBytes ? text : text.substr(0, kMaxBoxTextBytes) + "...";
}

} // namespace zel
