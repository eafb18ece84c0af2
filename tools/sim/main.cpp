// zelluria-sim: the balance simulator. Plays N headless duels between two decks with the
// battle core and the shared card-choosing strategy, the hosting side alternating, and prints
// per deck its wins, the length of its duels and how often each card was played.
//
// Usage: zelluria-sim --games N --cards FILE DECK_A_FILE DECK_B_FILE [--seed S]
//                     [--strength-a 1|2|3] [--strength-b 1|2|3]
// Each deck is played at its strength (2 when left out). The same seed gives the same report.
// The last line of the report reads:
//   A wins: <percent>%  B wins: <percent>%  mean turns: <n>  max turns: <n>

#include "account/profilefiles.h"
#include "account/registration.h"
#include "battle/cards.h"
#include "battle/kartprocedure.h"
#include "battle/strategy.h"
#include "battle/turncycle.h"
#include "core/error.h"
#include "core/textfile.h"
#include "duel/codec.h"
#include "testing/headless.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zel {
namespace {

// A duel that has not ended after this many turns is counted as a draw.
constexpr int kTurnLimit = 1000;

// The stats every new account starts with.
TFighterStats StartingStats() {
    return StartingProfile().BaseStats;
}

struct Side : HeadlessSide {
    std::array<long long, kCardKinds> plays{}; // by catalogue entry
};

struct DeckTally {
    long long wins = 0;
    long long winsAsHost = 0;
    long long hosted = 0;
    long long winTurns = 0;
    int longestWin = 0;
    std::array<long long, kCardKinds> plays{};
};

// Plays one duel; returns the number of turns and which side won (0 none, 1 host, 2 joiner).
std::pair<int, int> PlayDuel(Side& host, Side& joiner) {
    for (Side* s : {&host, &joiner}) {
        s->g.Profile = StartingProfile();
    }
    const int turns = RunHeadlessDuel(host, joiner, kTurnLimit, [](HeadlessSide& side, const TSvoystvaKart& card) {
        ++static_cast<Side&>(side).plays[static_cast<std::size_t>(&card - side.g.CardCatalogue.data())];
    });
    int winner = 0;
    if (host.g.BattleOver && joiner.g.BattleOver) {
        winner = host.g.Profile.Wins > 0 ? 1 : (joiner.g.Profile.Wins > 0 ? 2 : 0);
    }
    return {turns, winner};
}

TKoloda ReadDeck(const std::string& fileName, const TCardCatalogue& catalogue) {
    TKoloda deck;
    ReadDeckFile(deck, fileName);
    for (const auto& slot : deck) {
        if (FindCard(catalogue, slot) == nullptr) {
            throw GameError(fileName + ": '" + slot + "' is no card of the catalogue");
        }
    }
    return deck;
}

// A card is playable when some state reachable from the starting stats affords it; without
// playing anything each resource grows by its starting growth every turn.
int FirstAffordableTurn(const TSvoystvaKart& card) {
    TFighterStats s = StartingStats();
    for (int turn = 1; turn <= 100; ++turn) {
        if (CanAfford(s, card)) {
            return turn;
        }
        ApplyGrowth(s);
    }
    return 0;
}

void Usage() {
    std::fprintf(stderr, "usage: zelluria-sim --games N --cards FILE DECK_A_FILE DECK_B_FILE [--seed S]\n"
                         "                    [--strength-a 1|2|3] [--strength-b 1|2|3]\n");
}

int Run(int argc, char** argv) {
    long long games = 0;
    std::string cardsFile;
    unsigned seed = 1;
    std::vector<std::string> decks;
    StrategyStrength strength[2] = {kDefaultStrength, kDefaultStrength};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--strength-a" || arg == "--strength-b") && i + 1 < argc) {
            const std::string value = argv[++i];
            const auto parsed = ParseStrategyStrength(value);
            if (!parsed) {
                std::fprintf(stderr, "zelluria-sim: %s: сила должна быть 1, 2 или 3, а не '%s'\n", arg.c_str(),
                             value.c_str());
                Usage();
                return 2;
            }
            strength[arg == "--strength-a" ? 0 : 1] = *parsed;
        } else if ((arg == "--games" || arg == "--cards" || arg == "--seed") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--cards") {
                cardsFile = value;
            } else {
                int n = 0;
                if (!TryStrToInt(value, n) || n < (arg == "--games" ? 1 : 0)) {
                    Usage();
                    return 2;
                }
                if (arg == "--games") {
                    games = n;
                } else {
                    seed = static_cast<unsigned>(n);
                }
            }
        } else if (!arg.starts_with("--")) {
            decks.push_back(arg);
        } else {
            Usage();
            return 2;
        }
    }
    if (games <= 0 || cardsFile.empty() || decks.size() != 2) {
        Usage();
        return 2;
    }

    Side a;
    Side b;
    LoadCardCatalogue(a.g.CardCatalogue, cardsFile);
    b.g.CardCatalogue = a.g.CardCatalogue;
    a.g.Deck = ReadDeck(decks[0], a.g.CardCatalogue);
    b.g.Deck = ReadDeck(decks[1], b.g.CardCatalogue);
    a.strength = strength[0];
    b.strength = strength[1];
    // One generator per side for the whole run: seeding one costs more than a duel's draws.
    a.g.Rng.seed(seed * 1000003u);
    b.g.Rng.seed(seed * 1000003u + 1u);

    DeckTally tally[2];
    long long draws = 0;
    long long totalTurns = 0;
    int maxTurns = 0;
    const int kLengthMarks[] = {25, 50, 100, 200};
    long long longer[std::size(kLengthMarks)] = {};
    for (long long n = 0; n < games; ++n) {
        const bool aHosts = n % 2 == 0;
        const auto [turns, winner] = aHosts ? PlayDuel(a, b) : PlayDuel(b, a);
        totalTurns += turns;
        maxTurns = std::max(maxTurns, turns);
        for (std::size_t m = 0; m < std::size(kLengthMarks); ++m) {
            longer[m] += turns > kLengthMarks[m] ? 1 : 0;
        }
        ++tally[aHosts ? 0 : 1].hosted;
        if (winner == 0) {
            ++draws;
            continue;
        }
        const int w = (winner == 1) == aHosts ? 0 : 1;
        DeckTally& t = tally[w];
        ++t.wins;
        if ((w == 0) == aHosts) {
            ++t.winsAsHost;
        }
        t.winTurns += turns;
        t.longestWin = std::max(t.longestWin, turns);
    }
    tally[0].plays = a.plays;
    tally[1].plays = b.plays;

    const auto pct = [games](long long k) { return 100.0 * static_cast<double>(k) / static_cast<double>(games); };
    std::printf("duels: %lld  draws (no verdict after %d turns): %lld  seed: %u  strengths: A %d, B %d\n", games,
                kTurnLimit, draws, seed, static_cast<int>(strength[0]), static_cast<int>(strength[1]));
    std::printf("duels longer than");
    for (std::size_t m = 0; m < std::size(kLengthMarks); ++m) {
        std::printf(" %d turns: %lld%s", kLengthMarks[m], longer[m], m + 1 < std::size(kLengthMarks) ? "," : "\n");
    }
    for (int d = 0; d < 2; ++d) {
        const DeckTally& t = tally[d];
        const char label = d == 0 ? 'A' : 'B';
        std::printf("\ndeck %c: %s\n", label, decks[static_cast<std::size_t>(d)].c_str());
        std::printf("  wins: %lld (%.2f%%), as host %lld of %lld, as joiner %lld of %lld\n", t.wins, pct(t.wins),
                    t.winsAsHost, t.hosted, t.wins - t.winsAsHost, games - t.hosted);
        std::printf("  duels won: mean %.1f turns, longest %d turns\n",
                    t.wins ? static_cast<double>(t.winTurns) / static_cast<double>(t.wins) : 0.0, t.longestWin);
        std::printf("  cards played (total, per duel):\n");
        // Every card played or in the deck, once.
        std::vector<std::pair<std::string, long long>> rows;
        const TKoloda& deck = d == 0 ? a.g.Deck : b.g.Deck;
        for (std::size_t e = 0; e < t.plays.size(); ++e) {
            const std::string& name = a.g.CardCatalogue[e].Name;
            if (FindCard(a.g.CardCatalogue, name) != &a.g.CardCatalogue[e]) {
                continue; // a later entry of the same name is never the one played
            }
            if (t.plays[e] > 0 || std::find(deck.begin(), deck.end(), name) != deck.end()) {
                rows.emplace_back(name, t.plays[e]);
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
        for (const auto& [name, count] : rows) {
            std::printf("    %-18s %9lld  %6.2f\n", name.c_str(), count,
                        static_cast<double>(count) / static_cast<double>(games));
        }
    }
    std::vector<std::string> unplayable;
    int latest = 0;
    for (const auto& card : a.g.CardCatalogue) {
        const int turn = FirstAffordableTurn(card);
        if (turn == 0) {
            unplayable.push_back(card.Name);
        }
        latest = std::max(latest, turn);
    }
    std::printf("\ncatalogue: %zu of %d cards affordable from the starting stats by own turn %d",
                a.g.CardCatalogue.size() - unplayable.size(), kCardKinds, latest);
    for (const auto& name : unplayable) {
        std::printf("%s%s", &name == &unplayable.front() ? "; never: " : ", ", name.c_str());
    }
    std::printf("\n");
    std::printf("A wins: %.2f%%  B wins: %.2f%%  mean turns: %.1f  max turns: %d\n", pct(tally[0].wins),
                pct(tally[1].wins), static_cast<double>(totalTurns) / static_cast<double>(games), maxTurns);
    return 0;
}

} // namespace
} // namespace zel

int main(int argc, char** argv) {
    try {
        return zel::Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelluria-sim: %s\n", e.what());
        return 1;
    }
}
