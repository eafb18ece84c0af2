#pragma once
// Log-in without the screen: the key check, the profile load that admits the player, and the
// card texts read once the town is shown. The login screen keeps its widgets; this decides.

#include "account/transfer.h"
#include "battle/gamestate.h"

#include <functional>
#include <string>

namespace zel {

// 1. Refuses an unsafe key (GameError(kUnsafeKeyMessage)) before anything is transferred.
// 2. Sets the session's account and loads the profile; a failure throws and the player stays
//    on the login screen with the fields editable.
// 3. Calls enterTown (the screen disables both fields for good, hides itself, shows the city).
// 4. Reads "karti.txt" (LoadCardTexts); its failure throws after the city is already shown.
// name and password are Windows-1251 bytes, as typed.
void LogIn(GameState& g, AccountSession& session, const std::string& name, const std::string& password,
           const std::function<void()>& enterTown);

} // namespace zel
