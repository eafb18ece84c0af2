#include "app/client.h"

#include "app/logfile.h"
#include "core/random.h"

namespace zel {

namespace {

// Runs before any member: the log must catch what the wirings say while they are made.
GameState SeededGame() {
    InstallLogFile(QStringLiteral("zelluria.log"));
    PrepareApplication();
    GameState game;
    SeedFromClock(game.Rng); // the one seeding of the client's one generator
    return game;
}

} // namespace

Client::Client()
    : game_(SeededGame()), screens_(game_, errors_), account_(screens_),
      duel_(screens_, DuelPortSetting(QStringLiteral("zelluria.ini"))), pages_(screens_, account_.Session().Settings()),
      music_(screens_, SoundFontSetting(QStringLiteral("zelluria.ini"))) {}

void Client::Start() {
    screens_.CreateScreens();
}

} // namespace zel
