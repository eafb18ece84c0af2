#include "account/registration.h"

#include "account/accountkey.h"
#include "account/profilefiles.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "core/textfile.h"

#include <array>
#include <cstdio>

namespace zel {

const std::string kTitleRegistered = Cp1251FromUtf8("Вы зарегистрированны");
const std::string kAccountExistsMessage = Cp1251FromUtf8("Игрок с таким ником и паролем уже зарегистрирован");

namespace {

const TKoloda kBuilderDeck = {
    "Miners",        "Miners",  "MagikHelp",   "MagikHelp", "Vozrogdenie", "MagikResors",     "tipdva2",
    "tipdva2",       "BigBild", "tipdva5",     "tipdva7",   "destroywall", "Pearl of Wisdom", "Magik Kristal",
    "Magik Kristal", "tipdva5", "destroywall", "tipdva4",   "MagikMan",    "MagikMan",
};

const TKoloda kCommanderDeck = {
    "tipdva1",         "tipdva1",       "MagikDemon",    "tipdva6",          "tipdva6",   "tipdva7",  "destroywall",
    "Pearl of Wisdom", "Magik Kristal", "Magik Kristal", "GoblinRevolution", "MagikHelp", "RedBook",  "RedBook",
    "tipdva2",         "tipdva5",       "tipdva1",       "tipdva6",          "tipdva6",   "MagikMan",
};

// The client's own files in the working directory. A registration file named by the key can
// end like one of them ("kar" + "t" + "i.txt" is "karti.txt"); writing and then deleting it
// would destroy the game's data, so such a key is refused.
constexpr std::array<const char*, 5> kOwnFiles = {"karti.txt", "allkatds.txt", "profil.txt", "koloda.txt",
                                                  "inventar.txt"};

bool IsLatinLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Writes, uploads and deletes one file of the new account.
void PutFile(AccountSession& session, const std::string& name, const std::vector<std::string>& lines) {
    WriteTextLines(name, lines);
    session.TransferConnection().Store(session.Settings(), name, name);
    std::remove(name.c_str());
}

} // namespace

TProfile StartingProfile() {
    TProfile p;
    p.Money = 30;
    p.Wins = 0;
    p.Losses = 0;
    p.BaseStats.Life = 20;
    p.BaseStats.Mana = 6;
    p.BaseStats.Stone = 6;
    p.BaseStats.Creatures = 6;
    p.BaseStats.ManaGrowth = 2;
    p.BaseStats.StoneGrowth = 2;
    p.BaseStats.CreatureGrowth = 2;
    p.BaseStats.AntiAttackGrowth = 1;
    p.Photo = "foto1.bmp";
    return p;
}

const TKoloda& StartingDeck(PlayerClass playerClass) {
    return playerClass == PlayerClass::Commander ? kCommanderDeck : kBuilderDeck;
}

bool IsValidIdentifier(const std::string& nickname) {
    if (nickname.empty()) {
        return true;
    }
    if (!IsLatinLetter(nickname[0]) && nickname[0] != '_') {
        return false;
    }
    for (const char c : nickname) {
        if (!IsLatinLetter(c) && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

void Register(AccountSession& session, const RegistrationForm& form) {
    if (!IsValidIdentifier(form.Nickname)) {
        throw GameError("''" + form.Nickname + "'' is not a valid component name");
    }
    const std::string key = AccountKey(form.Nickname, form.Password);
    CheckAccountKey(key);

    const std::string profileName = key + "p.txt";
    const std::string inventoryName = key + "i.txt";
    const std::string deckName = key + "k.txt";
    const std::string nameFileName = form.Nickname + "n.txt";
    for (const char* own : kOwnFiles) {
        for (const std::string* name : {&profileName, &inventoryName, &deckName, &nameFileName}) {
            if (*name == own) {
                throw GameError(kUnsafeKeyMessage);
            }
        }
    }

    // An existing account is recognised by its profile on the server; its files must not be
    // replaced by a newcomer who picked the same nickname and password.
    const long status =
        session.HttpGet(session.DownloadAddress(profileName), [](const char*, std::size_t) { return true; });
    if (status >= 200 && status <= 299) {
        throw GameError(kAccountExistsMessage);
    }
    if (status != 404) {
        throw GameError(kServerStatusPrefix + std::to_string(status));
    }

    PutFile(session, profileName, ProfileLines(StartingProfile()));
    TInventory emptyInventory;
    emptyInventory[0] = kInventoryTerminator;
    PutFile(session, inventoryName, InventoryLines(emptyInventory));
    PutFile(session, deckName, DeckLines(StartingDeck(form.Class)));
    PutFile(session, nameFileName, NameFileLines(form.FirstName, form.Surname, form.Email, form.Nickname));
    session.Title(kTitleRegistered);
}

} // namespace zel
