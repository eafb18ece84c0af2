#pragma once
// The whole client as the program runs it: the application's set-up, the one generator seeded
// from the clock, the screens and every wiring in the order they need each other. The program's
// main() and the start-up benchmark build exactly this.

#include "app/accountwiring.h"
#include "app/duelwiring.h"
#include "app/musicwiring.h"
#include "app/pageswiring.h"
#include "app/screenset.h"
#include "battle/gamestate.h"
#include "ui/errorbox.h"

namespace zel {

class Client {
  public:
    // Needs the application object; logs to "zelluria.log" and reads "zelluria.ini" in the
    // working directory. The screens exist after Start.
    Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Start();

    ScreenSet& Screens() { return screens_; }

  private:
    GameState game_;
    ErrorBox errors_;
    ScreenSet screens_;
    // The links come first: the login screen's create handler and poll tick may use them.
    AccountWiring account_;
    DuelWiring duel_;
    PagesWiring pages_;
    MusicWiring music_;
};

} // namespace zel
