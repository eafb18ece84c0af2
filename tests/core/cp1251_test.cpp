// The one Windows-1251 converter: every byte round-trips, readable source literals become the
// program's bytes, and what the code page lacks becomes "?".

#include "core/cp1251.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(Cp1251, EveryAssignedByteRoundTripsThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        if (UnicodeOfCp1251(static_cast<unsigned char>(b)) == u'?' && b != '?') {
            continue; // the one unassigned byte
        }
        EXPECT_EQ(Cp1251FromUtf8(Utf8FromCp1251(byte)), byte) << b;
    }
}

TEST(Cp1251, ConvertsRussianBothWays) {
    const std::string bytes = "\xc3\xee\xf0\xee\xe4 \xa8\xb8"; // "Город Ёё"
    EXPECT_EQ(Cp1251FromUtf8("Город Ёё"), bytes);
    EXPECT_EQ(Utf8FromCp1251(bytes), "Город Ёё");
}

TEST(Cp1251, WhatTheCodePageLacksBecomesAQuestionMark) {
    struct Case {
        const char* utf8;
        const char* expected;
    };
    for (const Case c : {Case{"漢", "?"}, Case{"a😀b", "a?b"}, Case{"\xff", "?"}, Case{"x\xd0", "x?"}}) {
        EXPECT_EQ(Cp1251FromUtf8(c.utf8), c.expected) << c.utf8;
    }
}

} // namespace
} // namespace zel
