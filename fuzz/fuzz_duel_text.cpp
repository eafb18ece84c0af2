// Received duel texts: the bytes of several reads (split at each 0xFF byte) go through the
// reassembly of start and turn messages and then the dispatcher, as the link and the poll
// loop hand them over. Whatever arrives, every message, chat line and chat count stays
// within its bound, and nothing crashes.

#include "battle/gamestate.h"
#include "duel/codec.h"
#include "duel/dispatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class BoundCheckingView : public zel::PeerTextView {
  public:
    int lines = 0;
    void AppendChatLine(const std::string& line) override {
        ++lines;
        if (line.size() > zel::kMaxPeerTextBytes) {
            __builtin_trap();
        }
    }
    void SetOpponentName(const std::string&) override {}
    void LoadOpponentPicture(const std::string&) override {}
    void RedrawBattle() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zel::NullBattleHost host;
    zel::GameState g;
    g.SetHost(&host);
    g.Profile.BaseStats.Life = 20;
    g.PlayerStats.Life = 20;
    g.OpponentStats.Life = 20;

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string pending;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\xff', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        for (const std::string& message : zel::TakeReceivedMessages(pending, input.substr(start, end - start))) {
            if (message.empty() || message.size() > std::max(zel::kMaxPeerTextBytes, zel::kTurnMessageLength)) {
                __builtin_trap();
            }
            BoundCheckingView view;
            zel::ProcessPeerText(g, view, message);
            if (view.lines > zel::kMaxChatLinesPerText) {
                __builtin_trap();
            }
        }
        if (pending.size() >= zel::kTurnMessageLength) {
            __builtin_trap();
        }
        start = end + 1;
    }
    return 0;
}
