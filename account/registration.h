#pragma once
// Registration without the screen: the nickname rule, the new account's four files with their
// starting values, their uploads through the transfer connection in order, and the refusal of
// a key that already has an account. The registration screen gathers the fields and shows the
// title; this does the rest.

#include "account/transfer.h"
#include "battle/records.h"

#include <string>

namespace zel {

enum class PlayerClass {
    Builder,   // "Строитель"
    Commander, // "Полководец"
};

// The registration screen's fields, Windows-1251 bytes as typed. The repeated password is
// neither compared nor kept, so it is not here.
struct RegistrationForm {
    std::string FirstName;
    std::string Surname;
    std::string Email;
    std::string Nickname;
    std::string Password;
    PlayerClass Class = PlayerClass::Builder;
};

// Texts, Windows-1251.
extern const std::string kTitleRegistered;      // "Вы зарегистрированны"
extern const std::string kAccountExistsMessage; // refusal of a key that already has an account

TProfile StartingProfile();
const TKoloda& StartingDeck(PlayerClass playerClass);

// Empty, or a latin letter or "_" followed by latin letters, digits and "_".
bool IsValidIdentifier(const std::string& nickname);

// Registers a new account:
//  1. nickname rule, else GameError("''<nickname>'' is not a valid component name");
//  2. key check (GameError(kUnsafeKeyMessage)); nothing written so far;
//  3. the key must not have an account yet: its profile is looked for over HTTP, and when one
//     stands there GameError(kAccountExistsMessage), nothing uploaded;
//  4. profile, inventory, deck and name files: each written to the working directory under its
//     remote name, uploaded through the transfer connection, deleted;
//  5. the title "Вы зарегистрированны" through session.OnTitle.
// A failed upload stops at its step, leaving that step's local file and what earlier steps
// uploaded; without ConnectServer the first upload fails with kNotConnectedMessage.
void Register(AccountSession& session, const RegistrationForm& form);

} // namespace zel
