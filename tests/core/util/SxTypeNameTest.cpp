/*
 * Checks that getClassNameFromTypeName drops the decimal length that the Itanium C++ ABI puts
 * before the name of a global class, leaving the bare name. Names from typeid test it on real
 * classes, and hand-written texts test the digit arithmetic and input with no name in it.
 */
#include "core/util/SxTypeName.h"

#include <gtest/gtest.h>

#include <typeinfo>

// Layer classes live in the global namespace; names of every digit count of the mangled length.
struct GlintLayr {};              // 9 characters: "9GlintLayr"
struct GlintLayer {};             // 10 characters: "10GlintLayer"
struct LaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZ {};
struct MbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbZ {};
struct A {};

TEST (SxTypeNameTest, GlobalClassNamesComeOutLiterally)
{
    EXPECT_EQ (getClassNameFromTypeName (typeid (GlintLayr).name()), "GlintLayr");
    EXPECT_EQ (getClassNameFromTypeName (typeid (GlintLayer).name()), "GlintLayer");
    EXPECT_EQ (getClassNameFromTypeName (typeid (LaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZ).name()), "LaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZ");
    EXPECT_EQ (getClassNameFromTypeName (typeid (MbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbZ).name()), "MbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbZ");
    EXPECT_EQ (getClassNameFromTypeName (typeid (A).name()), "A");
}

TEST (SxTypeNameTest, DigitCountFollowsTheWholeLength)
{
    // The number of digits to drop follows from the length of the whole text: 10 characters mean
    // one digit and a name of 9, 12 mean two digits and a name of 10. A length of 11 cannot arise,
    // since 9 + 1 = 10 and 10 + 2 = 12.
    struct Case { const char* typeName; const char* expected; };

    const Case cases[] = {
        { "5Layer",      "Layer" },
        { "9ABCDEFGHI",  "ABCDEFGHI" },     // 10 characters: one digit
        { "10ABCDEFGHIJ", "ABCDEFGHIJ" },  // 12 characters: two digits
    };

    for (const auto& c : cases)
        EXPECT_EQ (getClassNameFromTypeName (c.typeName), c.expected) << c.typeName;
}

TEST (SxTypeNameTest, TextTooShortForItsDigitsGivesAnEmptyName)
{
    EXPECT_EQ (getClassNameFromTypeName (""), "");
    // Nothing is left once the one digit is dropped; the null pointer below gives the same empty
    // name.
    EXPECT_EQ (getClassNameFromTypeName ("7"), "");
    EXPECT_EQ (getClassNameFromTypeName (static_cast<const char*> (nullptr)), "");
}
