#pragma once
// The modal error box through which every error that reaches an event handler is shown, and
// the guard that each handler runs inside. Tests put a recorder in place of the box.

#include "core/error.h"

#include <exception>
#include <string>

namespace zel {

class ErrorBox {
  public:
    virtual ~ErrorBox() = default;
    // Shows the program's text (Windows-1251 bytes) and returns when the user closes the box.
    virtual void Show(const std::string& text);
};

// Runs one handler: an error ends it at the point where it happened and is shown in the box;
// the program then goes on with whatever state the handler had reached.
template <class Handler> void Guard(ErrorBox& box, Handler&& handler) {
    try {
        handler();
    } catch (const GameError& e) {
        box.Show(BoxText(e.what()));
    } catch (const std::exception& e) {
        box.Show(BoxText(e.what()));
    }
}

} // namespace zel
