#include "core/hostaddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace zel {

// Resolves the host name through getaddrinfo, limited to IPv4 stream addresses, and formats the
// first result. Any failure gives an empty string.
std::string MachineAddress() {
    char host[256] = {};
    // Passing size - 1 keeps the zeroed last byte as a terminator if the name is truncated.
    if (::gethostname(host, sizeof(host) - 1) != 0) {
        return {};
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
        return {};
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const char* ok = ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
    ::freeaddrinfo(found);
    return ok != nullptr ? std::string(text) : std::string();
}

} // namespace zel
