#pragma once
// The shared records of one client: card tables, the player's account records and the duel
// state. Start-up creates one GameState and hands it to every screen; a test may hold two and
// duel them against each other. What the battle needs from the rest of the client it asks
// through BattleHost.

#include "battle/cards.h"
#include "battle/records.h"
#include "battle/stats.h"
#include "core/random.h"

#include <string>

namespace zel {

// The battle core's view of the rest of the client: the duel link, the account store and the
// screens. The shell implements it; tests implement it with a recorder.
class BattleHost {
  public:
    virtual ~BattleHost() = default;

    // The start message with the own stats waits for the next poll tick (it goes to OutBuffer);
    // the turn message with both blocks goes out at once, dropped when there is no link.
    virtual void QueueStartMessage(const TFighterStats& own) = 0;
    virtual void SendTurnMessage(const TFighterStats& own, const TFighterStats& opponent) = 0;
    virtual void CloseDuelLink() = 0; // both duel sockets

    virtual void LoadDeck() = 0; // replace Deck from the account store; may throw GameError
    virtual void LoadProfile() = 0;
    virtual void SaveProfile() = 0;

    virtual void RedrawBattle() = 0;
    virtual void ShowBattleScreen() = 0;                    // bring the battle screen into view (left edge 0)
    virtual void ParkBattleScreen() = 0;                    // move it out of view, to ParkedLeft
    virtual void ShowCity() = 0;                            // make the city screen visible
    virtual void BringCityToFront() = 0;                    // hide and show the city screen
    virtual void SetLeaveButtonVisible(bool visible) = 0;   // "Выйти из битвы"
    virtual void SetEndTurnButtonVisible(bool visible) = 0; // "Завершить ход"
    virtual void ArenaDuelSettled() = 0; // arena: disable "Соединиться", enable "Разъединиться"
};

// A host that does nothing: for benchmarks and tools that only need the rules.
class NullBattleHost : public BattleHost {
  public:
    void QueueStartMessage(const TFighterStats&) override {}
    void SendTurnMessage(const TFighterStats&, const TFighterStats&) override {}
    void CloseDuelLink() override {}
    void LoadDeck() override {}
    void LoadProfile() override {}
    void SaveProfile() override {}
    void RedrawBattle() override {}
    void ShowBattleScreen() override {}
    void ParkBattleScreen() override {}
    void ShowCity() override {}
    void BringCityToFront() override {}
    void SetLeaveButtonVisible(bool) override {}
    void SetEndTurnButtonVisible(bool) override {}
    void ArenaDuelSettled() override {}
};

struct GameState {
    TCardCatalogue CardCatalogue;
    TCardTexts CardTexts;

    TProfile Profile;
    TKoloda Deck;
    TInventory Inventory;

    TFighterStats PlayerStats;
    TFighterStats OpponentStats;
    THeard Hand;

    bool MyTurn = false;     // this side may play cards and end its turn
    bool BattleOver = false; // the duel has been settled
    bool CardPlayed = false; // the last ResolveCard applied its card
    bool IsServer = false;   // this side hosts the duel connection

    std::string InBuffer;  // last text received from the peer, not yet dispatched
    std::string OutBuffer; // text waiting for the next poll tick

    // Seeded once by whoever runs the client: main from the clock, a test with its own seed.
    Random Rng;

    BattleHost* Host = &nullHost_;
    void SetHost(BattleHost* host) { Host = host ? host : &nullHost_; }

  private:
    NullBattleHost nullHost_;
};

// A uniform integer in [low, high] from the state's one generator.
inline int RandomInt(GameState& g, int low, int high) {
    return RandomInt(g.Rng, low, high);
}

} // namespace zel
