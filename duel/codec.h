#pragma once
// The duel's wire format, pure text composition and decoding (no sockets here).
//
// Grammar. A message is the bytes of one send, Windows-1251, no terminator, no length:
//   message       = prefix payload
//   prefix        = lower-case latin letter ":"
//   start message = "f:" 18*field          ; 56 characters: the sender's PlayerStats
//   turn message  = "m:" 18*field 18*field ; 110 characters: sender's PlayerStats, then its OpponentStats
//   chat message  = "c:" text
//   info message  = "i:" text              ; name "n:" and picture "o:" messages carry text alike
//   field         = 3 characters: 0..999 with leading zeros ("007"), or "-" and two digits for
//                   -1..-99; values beyond are clamped so that no field spills into the next
// Field k (1-based) of a start or turn message sits at 0-based offset 2 + 3 * (k - 1).

#include "battle/stats.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zel {

inline constexpr std::size_t kPrefixLength = 2;
inline constexpr std::size_t kFieldLength = 3;
inline constexpr std::size_t kStartMessageLength = kPrefixLength + 18 * kFieldLength; // 56
inline constexpr std::size_t kTurnMessageLength = kPrefixLength + 36 * kFieldLength;  // 110
inline constexpr const char* kStartPrefix = "f:";
inline constexpr const char* kTurnPrefix = "m:";
inline constexpr const char* kChatPrefix = "c:";
inline constexpr const char* kInfoPrefix = "i:";
inline constexpr const char* kNamePrefix = "n:";
inline constexpr const char* kPicturePrefix = "o:";

std::string EncodeField(std::int32_t value);

std::string ComposeStartMessage(const TFighterStats& player);
std::string ComposeTurnMessage(const TFighterStats& player, const TFighterStats& opponent);
// The same message written over `out`, whose storage is reused: a side sends one every turn.
void ComposeTurnMessage(std::string& out, const TFighterStats& player, const TFighterStats& opponent);
std::string ComposeChatMessage(const std::string& text);

// Decoding reads each field at its fixed place. A text shorter than its layout, or one with a
// field that is not a number, gives nothing: such a message is ignored whole.
std::optional<TFighterStats> DecodeStartMessage(const std::string& text);
std::optional<std::array<std::int32_t, 36>> DecodeTurnMessage(const std::string& text);

} // namespace zel
