// Seeded duels on the shipped cards and starting decks replay exactly: every start and turn
// message on the wire, every card played, every duel's length, verdicts and final towers fold
// into one fingerprint per strength, recorded from a known-good build. Anything that makes the
// simulator faster must leave these untouched: a peer of an older build plays the same duels
// from the same seed, and the balance figures stay comparable between releases.

#include "account/profilefiles.h"
#include "account/registration.h"
#include "testing/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {
namespace {

class Fingerprint {
  public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        }
        // A separator, so that "ab" + "c" and "a" + "bc" fold differently.
        hash_ = (hash_ ^ 0xFFu) * 0x100000001B3ull;
    }
    void Add(std::int64_t value) { Add(std::to_string(value)); }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The side's own queue host, with every text it sends also folded into the fingerprint.
class RecordingHost : public QueueHost {
  public:
    RecordingHost(HeadlessSide& side, Fingerprint& print) : QueueHost(side.g), side_(side), print_(print) {}
    void QueueStartMessage(const TFighterStats& own) override {
        QueueHost::QueueStartMessage(own);
        print_.Add(side_.g.OutBuffer);
    }
    void SendToPeer(const std::string& text) override {
        print_.Add(text);
        side_.host.SendToPeer(text);
    }
    void SaveProfile() override { side_.host.SaveProfile(); }
    void CloseDuelLink() override { side_.host.CloseDuelLink(); }

  private:
    HeadlessSide& side_;
    Fingerprint& print_;
};

// Plays `duels` duels as zelluria-sim does (one generator per side for the whole run, fresh
// starting profiles, hosts alternating) and fingerprints them.
std::uint64_t ReplayShippedDuels(StrategyStrength strength, unsigned seed, int duels) {
    HeadlessSide a;
    HeadlessSide b;
    Fingerprint print;
    RecordingHost aHost(a, print);
    RecordingHost bHost(b, print);
    a.g.SetHost(&aHost);
    b.g.SetHost(&bHost);
    const char* decks[] = {ZELLURIA_SOURCE_DIR "/tools/sim/decks/stroitel.txt",
                           ZELLURIA_SOURCE_DIR "/tools/sim/decks/polkovodec.txt"};
    int n = 0;
    for (HeadlessSide* side : {&a, &b}) {
        LoadCardCatalogue(side->g.CardCatalogue, ZELLURIA_SOURCE_DIR "/data/svoystvakart.ini");
        ReadDeckFile(side->g.Deck, decks[n]);
        side->g.Rng.seed(seed + static_cast<unsigned>(n));
        side->strength = strength;
        ++n;
    }
    for (int duel = 0; duel < duels; ++duel) {
        a.g.Profile = StartingProfile();
        b.g.Profile = StartingProfile();
        HeadlessSide& host = duel % 2 == 0 ? a : b;
        HeadlessSide& joiner = duel % 2 == 0 ? b : a;
        const int turns = RunHeadlessDuel(host, joiner, kHeadlessTurnLimit,
                                          [&print, &a](HeadlessSide& side, const TSvoystvaKart& card) {
                                              print.Add(&side == &a ? "a" : "b");
                                              print.Add(card.Name);
                                          });
        print.Add(turns);
        for (const HeadlessSide* side : {&a, &b}) {
            print.Add(side->g.Profile.Wins);
            print.Add(side->g.Profile.Losses);
            print.Add(side->g.Profile.Money);
            print.Add(side->g.PlayerStats.Life);
            print.Add(side->g.OpponentStats.Life);
        }
    }
    return print.Value();
}

TEST(ShippedDuelReplay, SeededDuelsPlayExactlyAsRecordedAtEveryStrength) {
    struct Case {
        StrategyStrength strength;
        int duels;
        std::uint64_t fingerprint;
    };
    const Case cases[] = {
        {StrategyStrength::Weak, 2000, 0x8efb498347735235ull},
        {StrategyStrength::Middle, 5000, 0x290484c7f92f8236ull},
        {StrategyStrength::Strong, 300, 0xa083f5ee39993444ull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplayShippedDuels(c.strength, 1000003u, c.duels), c.fingerprint)
            << "strength " << static_cast<int>(c.strength) << std::hex << " fingerprint 0x"
            << ReplayShippedDuels(c.strength, 1000003u, c.duels);
    }
}

} // namespace
} // namespace zel
