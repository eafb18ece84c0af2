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

} // namespace zel
