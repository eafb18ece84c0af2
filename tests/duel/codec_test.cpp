/*
 * Tests the duel wire format. A start message is "f:" followed by 18 three-character fields of one
 * TFighterStats. A turn message is "m:" followed by 36 fields: the sender's block, then the
 * receiver's. Chat is "c:" followed by free text. Compose* builds the text, EncodeField renders
 * one field, and Decode* return an optional that is empty when the text is short or any field is
 * not a number. Values are clamped to -99..999, so every field stays three characters wide at
 * kPrefixLength + index * kFieldLength.
 */
#include "duel/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace zel {
namespace {

// Values follow FromArray order. The first is Life, the tower that later tests set and read back
// as field 0.
const TFighterStats kStartStats = TFighterStats::FromArray({20, 6, 6, 6, 0, 0, 0, 2, 2, 2, 0, 0, 1, 0, 0, 0, 0, 0});
const TFighterStats kTurnPlayer = TFighterStats::FromArray({25, 4, 11, 6, 10, 1, 0, 2, 2, 2, 0, 0, 1, 0, 5, 0, 0, 0});
const TFighterStats kTurnOpponent = TFighterStats::FromArray({17, 8, 3, 9, 0, 2, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 3, 0});
const std::string kStartExample = "f:020006006006000000000002002002000000001000000000000000";
// kTurnPlayer's block followed by kTurnOpponent's, each value written as three characters, 110
// characters in all.
const std::string kTurnExample = "m:025004011006010001000002002002000000001000005000000000"
                                 "017008003009000002000001001001000000000001000000003000";

TEST(Codec, ExamplesComposeByteForByte) {
    EXPECT_EQ(ComposeStartMessage(kStartStats), kStartExample);
    EXPECT_EQ(kStartExample.size(), kStartMessageLength);
    EXPECT_EQ(ComposeTurnMessage(kTurnPlayer, kTurnOpponent), kTurnExample);
    EXPECT_EQ(kTurnExample.size(), kTurnMessageLength);
    // Chat only gains the prefix. An inner "c:" and non-ASCII bytes pass through untouched.
    EXPECT_EQ(ComposeChatMessage("привет c: all"), "c:привет c: all");
}

TEST(Codec, ExamplesDecodeToTheSenderBlocks) {
    EXPECT_EQ(DecodeStartMessage(kStartExample), kStartStats);
    const auto fields = DecodeTurnMessage(kTurnExample);
    ASSERT_TRUE(fields);
    for (int i = 0; i < TFighterStats::kCount; ++i) {
        EXPECT_EQ((*fields)[static_cast<std::size_t>(i)], kTurnPlayer[i]);
        EXPECT_EQ((*fields)[static_cast<std::size_t>(i + 18)], kTurnOpponent[i]);
    }
}

TEST(Codec, FieldsOutsideTheRangeAreClampedAndNeverShiftTheirNeighbours) {
    // Worked cases: 1000 and the int32 maximum clamp to "999", and -120 clamps to "-99". A
    // negative value keeps its minus sign first and zero-pads the rest, so -5 becomes "-05".
    const std::pair<int, const char*> cases[] = {{0, "000"},    {7, "007"},  {42, "042"},   {999, "999"},
                                                 {1000, "999"}, {-5, "-05"}, {-120, "-99"}, {2147483647, "999"}};
    for (auto [value, text] : cases) {
        EXPECT_EQ(EncodeField(value), text) << value;
    }
    // Out-of-range stats still give a full-length message, and the untouched field Creatures still
    // decodes as 0.
    TFighterStats wild;
    wild.Mana = 5000;
    wild.Stone = -300;
    const std::string message = ComposeStartMessage(wild);
    EXPECT_EQ(message.size(), kStartMessageLength);
    const auto back = DecodeStartMessage(message);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Mana, 999);
    EXPECT_EQ(back->Stone, -99);
    EXPECT_EQ(back->Creatures, 0);
}

TEST(Codec, ShortOrNonNumericMessagesAreIgnoredWhole) {
    // A text of 55 of 56 characters, 109 of 110, a bare prefix, or one letter inside a field each
    // fail decoding as a whole instead of giving partial stats.
    EXPECT_FALSE(DecodeStartMessage(kStartExample.substr(0, 55)));
    EXPECT_FALSE(DecodeTurnMessage(kTurnExample.substr(0, 109)));
    EXPECT_FALSE(DecodeTurnMessage("m:"));
    std::string bad = kTurnExample;
    bad[80] = 'x';
    EXPECT_FALSE(DecodeTurnMessage(bad));
    // A longer text still reads its fields at their fixed places.
    EXPECT_TRUE(DecodeTurnMessage(kTurnExample + "c:hi"));
}

TEST(Codec, EveryFieldShapeReadsAsTheNumberItSpellsWhereverItStands) {
    // Digits only, a minus sign, and the rarer shapes a peer may write (blanks, a plus sign)
    // read alike in the first, a middle and the last field; a field that is no number spoils
    // the whole message.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"123", 123},          {"007", 7},
        {"-05", -5},           {"-99", -99},
        {" 12", 12},           {"  7", 7},
        {"+12", 12},           {" -5", -5},
        {"1 2", std::nullopt}, {"- 5", std::nullopt},
        {"   ", std::nullopt}, {"x12", std::nullopt},
        {"12-", std::nullopt},
    };
    for (const std::size_t field : {0u, 20u, 35u}) {
        for (const auto& [text, value] : cases) {
            std::string message = kTurnExample;
            // Overwrites one field's three characters in place. Field 0 is the sender's tower,
            // field 20 lies in the receiver block, and field 35 is the last field.
            message.replace(kPrefixLength + field * kFieldLength, kFieldLength, text);
            const auto fields = DecodeTurnMessage(message);
            ASSERT_EQ(fields.has_value(), value.has_value()) << "'" << text << "' in field " << field;
            if (value) {
                // A negative value in field 0 reads as 0 because decoding floors the towers. Other
                // fields keep their sign.
                const int expected = field == 0 ? std::max(*value, 0) : *value; // towers read as zero at least
                EXPECT_EQ((*fields)[field], expected) << "'" << text << "' in field " << field;
                // Field 18, the receiver's tower, must be unaffected by an edit elsewhere.
                EXPECT_EQ((*fields)[18], kTurnOpponent.Life);
            }
        }
    }
}

TEST(Codec, AMessageComposedIntoUsedStorageIsTheSameMessage) {
    std::string text = kTurnExample + kTurnExample + "c:left over";
    // The overload that takes a string reuses its storage. The longer old contents are replaced
    // entirely, leaving exactly one message.
    ComposeTurnMessage(text, kTurnPlayer, kTurnOpponent);
    EXPECT_EQ(text, kTurnExample);
    TFighterStats wild;
    wild.Life = 1000;
    wild.Vampirism2Growth = -100;
    ComposeTurnMessage(text, wild, wild);
    EXPECT_EQ(text, ComposeTurnMessage(wild, wild));
    // The last field, Vampirism2Growth at -100, clamps to "-99".
    EXPECT_EQ(text.substr(kTurnMessageLength - 3), "-99");
}

TEST(Codec, NegativeTowersInATurnMessageReadAsZero) {
    TFighterStats sender;
    sender.Life = -3; // only possible from a peer that did not clamp
    TFighterStats receiver;
    receiver.Life = -7;
    // Both towers, fields 0 and 18, read as zero even though the composed text carries their
    // negative values.
    const auto fields = DecodeTurnMessage(ComposeTurnMessage(sender, receiver));
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[0], 0);
    EXPECT_EQ((*fields)[18], 0);
}

} // namespace
} // namespace zel
