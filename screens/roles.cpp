/*
 * NoDuelControl's three duel-starting calls and NoAccountStore's shared Refuse throw GameError
 * carrying kNotConnected, so both roles report a client without a server.
 */
#include "screens/roles.h"

#include "core/error.h"

namespace zel {

void NoAccountStore::Refuse() {
    throw GameError(kNotConnected);
}

void NoDuelControl::HostDuel() {
    throw GameError(kNotConnected);
}

void NoDuelControl::JoinDuel(const std::string&) {
    throw GameError(kNotConnected);
}

void NoDuelControl::PracticeDuel(StrategyStrength) {
    throw GameError(kNotConnected);
}

} // namespace zel
