// The balance claims, measured by running the simulator itself on the shipped cards and the
// two starting decks: each deck wins 45-55% of 10,000 duels, no duel runs past 200 turns, and
// every card is playable; a stronger strategy wins most duels against a weaker one.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zel {
namespace {

// The card file and both deck files are passed to the simulator by every balance test; the
// directories come from the ZEL_DATA_DIR and ZEL_DECK_DIR macros.
const std::string kCards = std::string(ZEL_DATA_DIR) + "/svoystvakart.ini";
const std::string kBuilder = std::string(ZEL_DECK_DIR) + "/stroitel.txt";
const std::string kWarlord = std::string(ZEL_DECK_DIR) + "/polkovodec.txt";

// status stays -1 when popen fails or the child ends without a normal exit, so it never equals the
// exit codes 0, 1 and 2 the tests check; lines holds standard output only, split at newlines.
struct SimRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the simulator through the shell with the arguments appended verbatim, so callers must quote
// paths themselves with Quote. All output is read into one string before pclose, which waits for
// the child, and only then split into lines.
SimRun Simulate(const std::string& arguments) {
    SimRun run;
    // The simulator path is single-quoted so a path with spaces stays one word; standard error
    // goes to /dev/null so only the report lines are parsed.
    const std::string command = std::string("'") + ZEL_SIM + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, n);
    }
    const int raw = pclose(pipe);
    // pclose returns a wait status rather than an exit code; WEXITSTATUS extracts the code, and a
    // child killed by a signal maps to -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        run.lines.push_back(line);
    }
    return run;
}

// Wraps a path in single quotes so the shell passes it as one argument.
std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

// The -1 defaults survive when the summary line is absent or malformed, so the range checks then
// fail instead of passing on zeros; for example, a = -1 fails the 45% lower bound.
struct Figures {
    double a = -1;
    double b = -1;
    double mean = -1;
    int max = -1;
};

// Only the final output line is parsed. sscanf fills fields left to right and stops at the first
// mismatch, leaving the later fields at -1. In the format, %% matches a literal percent sign and
// each space matches any run of whitespace.
Figures LastLine(const SimRun& run) {
    Figures f;
    if (!run.lines.empty()) {
        std::sscanf(run.lines.back().c_str(), "A wins: %lf%%  B wins: %lf%%  mean turns: %lf  max turns: %d", &f.a,
                    &f.b, &f.mean, &f.max);
    }
    return f;
}

// Each deck order is run with the same seed so both decks are measured from the first seat and
// from the second.
TEST(Balance, StartingDecksEachWinAboutHalfOf10000DuelsInEitherSeat) {
    const struct {
        const std::string& first;
        const std::string& second;
    } orders[] = {{kBuilder, kWarlord}, {kWarlord, kBuilder}};
    for (const auto& order : orders) {
        const SimRun run = Simulate("--games 10000 --seed 1 --cards " + Quote(kCards) + " " + Quote(order.first) + " " +
                                    Quote(order.second));
        ASSERT_EQ(run.status, 0);
        const Figures f = LastLine(run);
        EXPECT_GE(f.a, 45.0) << run.lines.back();
        EXPECT_LE(f.a, 55.0) << run.lines.back();
        EXPECT_GE(f.b, 45.0) << run.lines.back();
        EXPECT_LE(f.b, 55.0) << run.lines.back();
        // max of at least 1 also confirms the last field was parsed at all.
        EXPECT_GT(f.mean, 4.0);
        EXPECT_GE(f.max, 1);
        EXPECT_LE(f.max, 200) << "a duel ran past 200 turns";

        // Every card of both decks was played, and the whole catalogue is affordable from the
        // starting stats.
        bool inPlays = false;
        // Counts rows of the "cards played" section: a header line turns the section on, each
        // following line indented by four spaces is one row, and any other line turns it off. The
        // second-to-last whitespace field of a row is read as a count that must be positive; stoll
        // throws on a non-number, which fails the test.
        int rows = 0;
        for (const auto& line : run.lines) {
            if (line.find("cards played") != std::string::npos) {
                inPlays = true;
                continue;
            }
            if (inPlays && line.starts_with("    ")) {
                ++rows;
                std::istringstream fields(line);
                std::vector<std::string> words;
                for (std::string w; fields >> w;) {
                    words.push_back(w);
                }
                ASSERT_GE(words.size(), 3u) << line;
                EXPECT_GT(std::stoll(words[words.size() - 2]), 0) << line;
            } else {
                inPlays = false;
            }
        }
        // Rows from every such section add up, so 26 means 13 per deck across both decks.
        EXPECT_EQ(rows, 26) << "13 distinct cards in each starting deck";
        // The catalogue line sits just before the final summary line that LastLine reads.
        const std::string& catalogueLine = run.lines[run.lines.size() - 2];
        EXPECT_TRUE(catalogueLine.starts_with("catalogue: 57 of 57 cards affordable")) << catalogueLine;
    }
}

// The same seed 1 and card file as the first test, with a variable number of games.
std::string DuelArguments(int games, const std::string& first, const std::string& second) {
    return "--games " + std::to_string(games) + " --seed 1 --cards " + Quote(kCards) + " " + Quote(first) + " " +
           Quote(second);
}

// In each pairing, seat A gets the stronger strength; it must win more than 58% of 400 duels.
TEST(Balance, EachStrengthBeatsTheOneBelowItWithEitherDeck) {
    // A few hundred seeded duels per pairing and seat: the full figures (10,000 each way) are
    // in the README; here the order must already show clearly.
    const struct {
        int a;
        int b;
    } pairings[] = {{3, 2}, {2, 1}};
    for (const auto& pairing : pairings) {
        // Swapping the decks shows the advantage comes from the strength and not from one deck.
        for (const auto& [first, second] : {std::pair{kBuilder, kWarlord}, std::pair{kWarlord, kBuilder}}) {
            const std::string strengths =
                " --strength-a " + std::to_string(pairing.a) + " --strength-b " + std::to_string(pairing.b);
            const SimRun run = Simulate(DuelArguments(400, first, second) + strengths);
            ASSERT_EQ(run.status, 0);
            const Figures f = LastLine(run);
            EXPECT_GT(f.a, 58.0) << strengths << " " << first << ": " << run.lines.back();
        }
    }
}

// With the same seed, identical summary lines for no options and for explicit 2s show that the
// default is 2.
TEST(Balance, StrengthIsTwoWhenLeftOutAndOnlyOneTwoOrThreeIsTaken) {
    const std::string duel = DuelArguments(200, kBuilder, kWarlord);
    const SimRun plain = Simulate(duel);
    const SimRun middle = Simulate(duel + " --strength-a 2 --strength-b 2");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(middle.status, 0);
    EXPECT_EQ(plain.lines.back(), middle.lines.back());
    // The shell turns '' into an empty argument; each bad value is tried on both options and must
    // give the usage exit code 2.
    for (const char* bad : {"0", "4", "-1", "x", "2.5", "''"}) {
        for (const char* option : {" --strength-a ", " --strength-b "}) {
            EXPECT_EQ(Simulate(duel + option + bad).status, 2) << option << bad;
        }
    }
    // The option is the last word, so it has no value at all.
    EXPECT_EQ(Simulate(duel + " --strength-a").status, 2) << "a missing value";
}

// Exit code 2 marks usage errors: no arguments, zero games, or only one deck. Exit code 1 marks
// content errors: an unreadable card file, or a deck whose names are not cards, as when the card
// file itself is given as a deck.
TEST(Balance, SimulatorRefusesBadUsageAndUnknownCards) {
    EXPECT_EQ(Simulate("").status, 2);
    EXPECT_EQ(Simulate("--games 0 --cards " + Quote(kCards) + " " + Quote(kBuilder) + " " + Quote(kWarlord)).status, 2);
    EXPECT_EQ(Simulate("--games 5 --cards " + Quote(kCards) + " " + Quote(kBuilder)).status, 2);
    // A deck naming a card the catalogue lacks is an error, not a silent dead card.
    EXPECT_EQ(Simulate("--games 5 --cards " + Quote(kCards) + " " + Quote(kBuilder) + " " + Quote(kCards)).status, 1);
    EXPECT_EQ(Simulate("--games 5 --cards /nonexistent " + Quote(kBuilder) + " " + Quote(kWarlord)).status, 1);
}

} // namespace
} // namespace zel
