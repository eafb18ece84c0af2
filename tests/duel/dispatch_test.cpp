/*
 * Tests how ProcessPeerText acts on one received text by its prefixes: chat lines, the info text
 * kept in g.Hand[6], the opponent's name and picture, start stats, and turn results. Also covered
 * are SplitReceivedText, which cuts raw socket reads into such texts, IsUnfinishedFixedMessage,
 * which tells whether a read may still grow into a fixed message, and ComposeChat, which prepares
 * outgoing chat. Each fixture test attaches a RecorderHost to the GameState and records view calls
 * in RecordingView. Effects are then read back from g, host.calls and the recorded vectors.
 * Lengths are capped by kMaxPeerTextBytes and kMaxChatLinesPerText.
 */
#include "battle/turncycle.h"
#include "duel/codec.h"
#include "duel/dispatch.h"
#include "testing/recorderhost.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// Records every view call instead of drawing, so tests can compare the exact strings passed and
// count redraws.
class RecordingView : public PeerTextView {
  public:
    std::vector<std::string> chat;
    std::vector<std::string> names;
    std::vector<std::string> pictures;
    int redraws = 0;
    void AppendChatLine(const std::string& line) override { chat.push_back(line); }
    void SetOpponentName(const std::string& caption) override { names.push_back(caption); }
    void LoadOpponentPicture(const std::string& fileName) override { pictures.push_back(fileName); }
    void RedrawBattle() override { ++redraws; }
};

class Dispatch : public ::testing::Test {
  protected:
    // host is built from g, which is why g is declared before it. SetUp then attaches host before
    // any text is processed.
    void SetUp() override { g.SetHost(&host); }
    GameState g;
    test::RecorderHost host{g};
    RecordingView view;
};

TEST_F(Dispatch, ChatScanBlanksEachPrefixInTurnAndAddsALinePerOccurrence) {
    ProcessPeerText(g, view, "c:see c:this");
    // Trace: the first chat line is the text with its first "c:" turned into two blanks. The
    // second line also blanks the next "c:". So n occurrences give n lines, each carrying the
    // earlier blanks.
    EXPECT_EQ(view.chat, (std::vector<std::string>{"  see c:this", "  see   this"}));
    EXPECT_EQ(view.redraws, 1);

    view.chat.clear();
    ProcessPeerText(g, view, "o:c:\\pics\\me.bmp");
    // The "c:" inside the path is blanked for the chat line too. The picture, however, receives
    // the path after "o:" unchanged.
    EXPECT_EQ(view.chat, (std::vector<std::string>{"o:  \\pics\\me.bmp"}));
    EXPECT_EQ(view.pictures, (std::vector<std::string>{"c:\\pics\\me.bmp"}));
}

TEST_F(Dispatch, InfoTextIsEverythingFromTheThirdCharacterWhereverIStood) {
    ProcessPeerText(g, view, "c:note i: here");
    // The info text is taken from the third character on, not from after the later "i:". A text
    // with no known prefix clears it.
    EXPECT_EQ(g.Hand[6], "note i: here");
    ProcessPeerText(g, view, "x:nothing known");
    EXPECT_EQ(g.Hand[6], "");
    // Neither text reaches the host, yet each still ends with a redraw.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(view.redraws, 2);
}

TEST_F(Dispatch, NameAndPictureOnlyCountAtTheStart) {
    ProcessPeerText(g, view, "n:Borislav");
    ProcessPeerText(g, view, "xn:not a name");
    // The name counts only when "n:" stands at position 0. The caption keeps that prefix, blanked
    // to two spaces.
    EXPECT_EQ(view.names, (std::vector<std::string>{"  Borislav"}));
}

TEST_F(Dispatch, StartMessageSetsOnlyTheOpponentAndShortOnesAreIgnored) {
    g.MyTurn = false;
    // A valid start message fills OpponentStats only and leaves the turn flag as it was.
    ProcessPeerText(g, view, "f:020006006006000000000002002002000000001000000000000000");
    EXPECT_EQ(g.OpponentStats.Life, 20);
    EXPECT_EQ(g.OpponentStats.AntiAttackGrowth, 1);
    EXPECT_FALSE(g.MyTurn);

    const TFighterStats before = g.OpponentStats;
    // A short start message, one with a letter in a field, and a truncated turn must all change
    // nothing.
    for (const char* bad : {"f:0200", "f:02000600600600000000000200200200000000100000000000x000", "m:025"}) {
        ProcessPeerText(g, view, bad);
        EXPECT_EQ(g.OpponentStats, before) << bad;
        EXPECT_FALSE(g.MyTurn) << bad;
    }
}

TEST_F(Dispatch, TurnMessageTowerAtZeroDecidesTheReceiversOutcome) {
    struct Case {
        int senderLife;   // field 1: becomes the receiver's opponent tower
        int receiverLife; // field 19: becomes the receiver's own tower
        int wins;
        int losses;
    };
    // Trace: a sender tower of 0 means the receiver's opponent has fallen, so the receiver records
    // a win. A receiver tower of 0 records a loss. Both at 20 leaves both counts at 0.
    for (const Case c : {Case{0, 20, 1, 0}, Case{20, 0, 0, 1}, Case{20, 20, 0, 0}}) {
        GameState fresh;
        test::RecorderHost recorder{fresh};
        fresh.SetHost(&recorder);
        TFighterStats sender;
        sender.Life = c.senderLife;
        TFighterStats receiver;
        receiver.Life = c.receiverLife;
        ProcessPeerText(fresh, view, ComposeTurnMessage(sender, receiver));
        EXPECT_EQ(fresh.Profile.Wins, c.wins);
        EXPECT_EQ(fresh.Profile.Losses, c.losses);
        EXPECT_TRUE(fresh.MyTurn); // the turn passes even to a settled side
    }
}

TEST(SplitReceived, FixedMessagesAreCutOutOfAGluedRead) {
    const std::string turn = ComposeTurnMessage(PlaceholderOpponentStats(), PlaceholderOpponentStats());
    const std::string start = ComposeStartMessage(PlaceholderOpponentStats());
    struct Case {
        std::string read;
        std::vector<std::string> parts;
    };
    // Only complete fixed messages are cut out. An "m:" inside chat that is not a full turn stays
    // in the chat text, and two chats glued together are not separated.
    const Case cases[] = {
        {turn, {turn}},
        {"c:hello" + turn, {"c:hello", turn}},
        {turn + "c:hello", {turn, "c:hello"}},
        {start + turn, {start, turn}},
        {"c:hi m:not a turn", {"c:hi m:not a turn"}},
        {"c:one c:two", {"c:one c:two"}},
        {"c:a" + start + "c:b", {"c:a", start, "c:b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitReceivedText(c.read), c.parts) << c.read;
    }
}

TEST_F(Dispatch, ChatFloodAddsBoundedLinesOfBoundedLength) {
    // One hostile send: every "c:" used to add the whole text again, quadratic in its length.
    std::string flood;
    while (flood.size() < 8 * 1024) {
        flood += "c:";
    }
    // About 4096 "c:" pairs. Dispatch stops at kMaxChatLinesPerText lines and cuts each line to
    // kMaxPeerTextBytes.
    ProcessPeerText(g, view, flood);
    EXPECT_EQ(view.chat.size(), static_cast<std::size_t>(kMaxChatLinesPerText));
    std::size_t bytes = 0;
    for (const std::string& line : view.chat) {
        EXPECT_EQ(line.size(), kMaxPeerTextBytes);
        bytes += line.size();
    }
    EXPECT_LE(bytes, kMaxChatLinesPerText * kMaxPeerTextBytes);
    // The info text is held from the cut text too.
    EXPECT_EQ(g.Hand[6].size(), 0u);
    ProcessPeerText(g, view, "i:" + std::string(10000, 'x'));
    // The info text is the capped text minus its two-character prefix.
    EXPECT_EQ(g.Hand[6].size(), kMaxPeerTextBytes - 2);

    // Sane chat keeps one line per occurrence, as before.
    view.chat.clear();
    ProcessPeerText(g, view, "c:a c:b c:c");
    EXPECT_EQ(view.chat, (std::vector<std::string>{"  a c:b c:c", "  a   b c:c", "  a   b   c"}));
}

TEST(SplitReceived, LongTextsAreCutButFixedMessagesAroundThemStayWhole) {
    const std::string turn = ComposeTurnMessage(PlaceholderOpponentStats(), PlaceholderOpponentStats());
    const std::string chat = "c:" + std::string(50000, 'z');
    // The turn between two 50000-byte chats is still found whole. Each chat keeps only its first
    // kMaxPeerTextBytes bytes, and the rest is dropped.
    const auto parts = SplitReceivedText(chat + turn + chat);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], chat.substr(0, kMaxPeerTextBytes));
    EXPECT_EQ(parts[1], turn);
    EXPECT_EQ(parts[2], chat.substr(0, kMaxPeerTextBytes));
}

TEST(SplitReceived, EveryCutOfAFixedMessageIsUnfinishedButJunkIsNot) {
    const std::string turn = ComposeTurnMessage(PlaceholderOpponentStats(), PlaceholderOpponentStats());
    const std::string start = ComposeStartMessage(PlaceholderOpponentStats());
    for (const std::string* whole : {&turn, &start}) {
        // Every proper prefix of a fixed message, even a lone "m" or "f", counts as unfinished.
        // The whole message does not, nor does any text that can no longer become one, such as a
        // letter in a field.
        for (std::size_t cut = 1; cut < whole->size(); ++cut) {
            EXPECT_TRUE(IsUnfinishedFixedMessage(whole->substr(0, cut))) << cut;
        }
        EXPECT_FALSE(IsUnfinishedFixedMessage(*whole));
    }
    for (const char* junk : {"c", "x", "m:0a", "f:-x", "mm", ""}) {
        EXPECT_FALSE(IsUnfinishedFixedMessage(junk)) << junk;
    }
}

TEST_F(Dispatch, ChatFromTheChatLineReplacesTheWaitingText) {
    // Empty chat is refused and leaves OutBuffer alone.
    EXPECT_FALSE(ComposeChat(g, view, ""));
    EXPECT_TRUE(g.OutBuffer.empty());
    g.OutBuffer = "c:older";
    // Non-empty chat overwrites whatever was already waiting in OutBuffer, and the view shows it
    // without the prefix.
    EXPECT_TRUE(ComposeChat(g, view, "привет"));
    EXPECT_EQ(g.OutBuffer, "c:привет");
    EXPECT_EQ(view.chat, (std::vector<std::string>{"привет"}));
}

} // namespace
} // namespace zel
