/*
 * Logs a player in: checks the joined key before any transfer, stores name and password on the
 * session, loads the profile, enters the town, then reads card texts.
 */
#include "account/login.h"

#include "account/accountkey.h"
#include "battle/cards.h"

namespace zel {

void LogIn(GameState& g, AccountSession& session, const std::string& name, const std::string& password,
           const std::function<void()>& enterTown) {
    CheckAccountKey(AccountKey(name, password));
    session.SetAccount(name, password);
    LoadProfile(g, session);
    if (enterTown) {
        enterTown();
    }
    LoadCardTexts(g.CardTexts);
}

} // namespace zel
