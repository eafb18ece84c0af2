#pragma once
// What a received duel text does on this side: chat lines, the information text, the
// opponent's name and picture, and the start and turn messages handed to the turn cycle.
// Pure logic: the battle screen's few elements are reached through PeerTextView.

#include "battle/gamestate.h"

#include <string>
#include <vector>

namespace zel {

// Bounds on what one peer can make this side hold. The chat scan adds a line per "c:" in a
// text, each line the whole text: unbounded, a single hostile send of 32 KiB would add
// gigabytes of chat. Sane chat stays far inside these.
inline constexpr std::size_t kMaxPeerTextBytes = 2048; // a longer received text is cut to this
inline constexpr int kMaxChatLinesPerText = 16;        // "c:" occurrences past this add no line
inline constexpr int kChatListMaxLines = 100;          // the chat list keeps only its latest lines

class PeerTextView {
  public:
    virtual ~PeerTextView() = default;
    virtual void AppendChatLine(const std::string& line) = 0;
    virtual void SetOpponentName(const std::string& caption) = 0;
    // Loads the opponent's portrait; a file that cannot be loaded keeps the previous picture.
    virtual void LoadOpponentPicture(const std::string& fileName) = 0;
    virtual void RedrawBattle() = 0;
};

// Runs the steps for one received text, always all of them, in their order. A text longer
// than kMaxPeerTextBytes is handled as its first kMaxPeerTextBytes bytes.
void ProcessPeerText(GameState& g, PeerTextView& view, const std::string& text);

// Splits the bytes of one read into the messages it holds. Normally that is the whole read;
// but a start or turn message glued before or after another message is cut out at its fixed
// length, so that a chat line or a second message arriving in the same read never costs a turn.
// Any other message is cut to kMaxPeerTextBytes.
std::vector<std::string> SplitReceivedText(const std::string& text);

// True when `piece` is the beginning of a start or turn message that a later read may complete,
// its lone first letter included.
bool IsUnfinishedFixedMessage(const std::string& piece);

// One read's bytes after what the previous read left unfinished (`pending`): returns the
// messages now whole, in order, and keeps in `pending` the start of a start or turn message
// that the next read may complete.
std::vector<std::string> TakeReceivedMessages(std::string& pending, const std::string& read);

// Composes a chat message from the battle screen's chat line: the line is appended to the own
// chat list and the message replaces whatever waited in OutBuffer. An empty line does nothing.
bool ComposeChat(GameState& g, PeerTextView& view, const std::string& chatLine);

} // namespace zel
