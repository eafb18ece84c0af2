#include "duel/dispatch.h"

#include "battle/turncycle.h"
#include "duel/codec.h"

#include <algorithm>

namespace zel {

void ProcessPeerText(GameState& g, PeerTextView& view, const std::string& received) {
    const std::string text = received.size() > kMaxPeerTextBytes ? received.substr(0, kMaxPeerTextBytes) : received;

    // 1. Chat scan: every "c:" anywhere blanks itself and adds the whole working copy as a line.
    std::string working = text;
    int lines = 0;
    for (std::size_t p = 0; p + 1 < working.size() && lines < kMaxChatLinesPerText; ++p) {
        if (working[p] == 'c' && working[p + 1] == ':') {
            ++lines;
            working[p] = ' ';
            working[p + 1] = ' ';
            view.AppendChatLine(working);
        }
    }

    // 2. Info scan: the payload is everything from the third character on, wherever "i:" stood.
    std::string info;
    if (text.find(kInfoPrefix) != std::string::npos) {
        info = text.size() > kPrefixLength ? text.substr(kPrefixLength) : std::string();
    }
    g.Hand[kInfoSlot - 1] = info;

    // 3.
    view.RedrawBattle();

    // 4.-7. Only the prefix at the start counts.
    if (text.starts_with(kNamePrefix)) {
        view.SetOpponentName("  " + text.substr(kPrefixLength));
    }
    if (text.starts_with(kPicturePrefix)) {
        view.LoadOpponentPicture(text.substr(kPrefixLength));
    }
    if (text.starts_with(kStartPrefix)) {
        if (const auto stats = DecodeStartMessage(text)) {
            ApplyStartMessage(g, *stats);
        }
    }
    if (text.starts_with(kTurnPrefix)) {
        if (const auto fields = DecodeTurnMessage(text)) {
            ApplyTurnMessage(g, *fields);
        }
    }
}

namespace {

bool IsFieldChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ';
}

// Length of a start or turn message whose prefix stands at `at`, or 0.
std::size_t FixedLengthAt(const std::string& text, std::size_t at) {
    if (text.compare(at, kPrefixLength, kStartPrefix) == 0) {
        return kStartMessageLength;
    }
    if (text.compare(at, kPrefixLength, kTurnPrefix) == 0) {
        return kTurnMessageLength;
    }
    return 0;
}

// True when the payload from `at` up to `end` holds only characters a field can hold.
bool FieldsOnly(const std::string& text, std::size_t at, std::size_t end) {
    for (std::size_t i = at + kPrefixLength; i < end; ++i) {
        if (!IsFieldChar(text[i])) {
            return false;
        }
    }
    return true;
}

// Length of the whole start or turn message that begins at `at`, or 0 when none does.
std::size_t FixedMessageAt(const std::string& text, std::size_t at) {
    const std::size_t length = FixedLengthAt(text, at);
    if (length == 0 || at + length > text.size() || !FieldsOnly(text, at, at + length)) {
        return 0;
    }
    return length;
}

} // namespace

std::vector<std::string> SplitReceivedText(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        if (const std::size_t length = FixedMessageAt(text, start)) {
            parts.push_back(text.substr(start, length));
            start += length;
            continue;
        }
        // Another kind of message runs until the next whole start or turn message, if any.
        std::size_t next = start + 1;
        while (next < text.size() && FixedMessageAt(text, next) == 0) {
            ++next;
        }
        parts.push_back(text.substr(start, std::min(next - start, kMaxPeerTextBytes)));
        start = next;
    }
    return parts;
}

bool IsUnfinishedFixedMessage(const std::string& piece) {
    // A read may end right after the first letter; the colon then comes with the next read.
    if (piece.size() == 1) {
        return piece[0] == kStartPrefix[0] || piece[0] == kTurnPrefix[0];
    }
    const std::size_t length = FixedLengthAt(piece, 0);
    return length != 0 && piece.size() < length && FieldsOnly(piece, 0, piece.size());
}

std::vector<std::string> TakeReceivedMessages(std::string& pending, const std::string& read) {
    std::vector<std::string> parts = SplitReceivedText(pending + read);
    pending.clear();
    if (!parts.empty() && IsUnfinishedFixedMessage(parts.back())) {
        pending = std::move(parts.back());
        parts.pop_back();
    }
    return parts;
}

bool ComposeChat(GameState& g, PeerTextView& view, const std::string& chatLine) {
    if (chatLine.empty()) {
        return false;
    }
    view.AppendChatLine(chatLine);
    g.OutBuffer = ComposeChatMessage(chatLine);
    return true;
}

} // namespace zel
