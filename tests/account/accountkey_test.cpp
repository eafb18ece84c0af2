// Which account keys may name remote files, and how names are written into addresses.

#include "account/accountkey.h"
#include "core/error.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// Safe keys are only checked with IsSafeAccountKey; each unsafe key must also make CheckAccountKey
// throw a GameError whose text is kUnsafeKeyMessage.
TEST(AccountKey, RefusesSlashesDotDotAndControlBytes) {
    struct Case {
        std::string key;
        bool safe;
    };
    const Case cases[] = {
        {"Name", true},       {"", true},
        {"User User", true},  {"\xc8\xe2\xe0\xed \xc3\xf0\xee\xe7\xed\xfb\xe9pw", true}, // "Иван Грозныйpw"
        {"a.b.c", true},      {"~:*?%", true},
        {"a/b", false},       {"/", false},
        {"a\\b", false},      {"..", false},
        {"x..y", false},      {"name\r\nDELE x", false},
        {"name\n", false},    {std::string("a\0b", 3), false},
        {"tab\there", false}, {"\x1f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeAccountKey(c.key), c.safe) << c.key;
        if (!c.safe) {
            try {
                CheckAccountKey(c.key);
                // Reached only when CheckAccountKey returned without throwing.
                ADD_FAILURE() << "not refused: " << c.key;
            } catch (const GameError& e) {
                EXPECT_EQ(e.what(), kUnsafeKeyMessage);
            }
        }
    }
}

TEST(AccountKey, IsNameImmediatelyFollowedByPassword) {
    // Name and password are joined with no separator; an empty part adds nothing.
    EXPECT_EQ(AccountKey("Name", ""), "Name");
    EXPECT_EQ(AccountKey("User", "User"), "UserUser");
    EXPECT_EQ(AccountKey("", "pw"), "pw");
}

TEST(PercentEncode, EscapesEveryByteButTheUnreservedOnes) {
    EXPECT_EQ(PercentEncode("Name_1-2.txt~"), "Name_1-2.txt~");
    EXPECT_EQ(PercentEncode("a b"), "a%20b");
    EXPECT_EQ(PercentEncode("\xc8\xe2\xe0\xed"), "%C8%E2%E0%ED");
    // The percent sign itself is escaped, and the hex digits are upper case.
    EXPECT_EQ(PercentEncode("%/?#&+"), "%25%2F%3F%23%26%2B");
    EXPECT_EQ(PercentEncode(std::string("\0\xff", 2)), "%00%FF");
}

} // namespace
} // namespace zel
