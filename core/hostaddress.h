#pragma once
// The machine's own network address, as both the duel link (the address a player tells the
// other) and the account transfer (the offline rule) need it. Plain POSIX, no Qt.

#include <string>

namespace zel {

// The first IPv4 address the machine's host name resolves to, dotted; empty when the name
// does not resolve.
std::string MachineAddress();

} // namespace zel
