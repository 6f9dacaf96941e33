/*
 * Feeds marked-up strings to the rich text parser and compares the runs it returns with
 * hand-written ones. One parameterised test walks a table of cases, checks each run field by
 * field, then checks that stripping the tags gives the same text as the runs joined together.
 * Markup the parser can't accept is expected back as plain text, not as an error. Two standalone
 * tests cover what the table can't show: that a run points into the source string, and which
 * colour strings are accepted.
 */
#include "Engine/Text/RichText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using engine::RichText;
using engine::RichTextRun;

namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kOrange{1, 165.0f / 255.0f, 0, 1};

// A run as the tests write it: text plus look, owning its text.
struct Expected {
    // Not explicit, and with defaults for all but the text, so a table row can write just {"a"}
    // for a plain run. An empty {} skips a field: {"y", {}, 12.0f} has a size but no colour.
    Expected(const char* t, std::optional<glm::vec4> c = {}, std::optional<float> s = {}, bool b = false)
        : text(t), colour(c), size(s), bold(b) {}
    std::string text;
    // Empty means the run must carry no colour at all, which is not the same as being white.
    std::optional<glm::vec4> colour;
    std::optional<float> size;
    bool bold = false;
};

struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and use letters,
    // digits and underscores only.
    const char* name;
    std::string source;
    std::vector<Expected> runs;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesTheRunsOfTheMarkup) {
    const Case& c = GetParam();
    const std::vector<RichTextRun> runs = RichText::parse(c.source);
    // ASSERT rather than EXPECT, because the loop indexes both lists with the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i) + " of " + c.source);
        EXPECT_EQ(std::string(runs[i].text), c.runs[i].text);
        EXPECT_EQ(runs[i].colour.has_value(), c.runs[i].colour.has_value());
        // A difference in presence is already reported above; reading an empty optional here would
        // be undefined behaviour.
        if (runs[i].colour && c.runs[i].colour) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR((*runs[i].colour)[k], (*c.runs[i].colour)[k], 1e-6f);
            }
        }
        // Exact comparison works because the table's sizes, such as 12.5 and 25, are exact as
        // floats. Two empty sizes also compare equal.
        EXPECT_EQ(runs[i].size, c.runs[i].size);
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        joined += runs[i].text;
    }
    // Literal tags stay in both results, so "<i>x</i>" strips to itself.
    EXPECT_EQ(RichText::stripTags(c.source), joined);
}

// A closing tag ends the innermost open tag of its own kind: in crossedKindsCloseTheirOwn the </b>
// leaves the red open, so "b" is red but not bold. The UTF-8 strings are split before an "e"
// because \x9f followed by e would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        Case{"plain", "Good!", {{"Good!"}}}, Case{"empty", "", {}},
        Case{"hexColour", "a<color=#FF0000>b</color>c", {{"a"}, {"b", kRed}, {"c"}}},
        Case{"hexWithAlpha", "<color=#ff000080>x</color>", {{"x", glm::vec4(1, 0, 0, 128.0f / 255.0f)}}},
        Case{"namedColour", "<color=orange>hot</color>", {{"hot", kOrange}}},
        Case{"namesAndTagsIgnoreCase", "<COLOR=Red>x</Color>", {{"x", kRed}}},
        Case{"quotedValue", "<color=\"red\">x</color><size='12'>y</size>", {{"x", kRed}, {"y", {}, 12.0f}}},
        Case{"size", "<size=25>600</size> cash", {{"600", {}, 25.0f}, {" cash"}}},
        Case{"decimalSize", "<size=12.5>x</size>", {{"x", {}, 12.5f}}},
        Case{"hugeSizeClamped", "<size=99999>x", {{"x", {}, 1000.0f}}},
        Case{"bold", "<b>x</b>y", {{"x", {}, {}, true}, {"y"}}},
        // The markup the need-more pop-up builds around its numbers.
        Case{"popUpMarkup",
             "Need <size=25><color=red>600</color></size> more",
             {{"Need "}, {"600", kRed, 25.0f}, {" more"}}},
        Case{"nestedColoursInnermostWins",
             "<color=white>a<color=red>b</color>c</color>",
             {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        Case{"nestedBoldCounts", "<b><b>a</b>b</b>c", {{"a", {}, {}, true}, {"b", {}, {}, true}, {"c"}}},
        Case{"crossedKindsCloseTheirOwn",
             "<b><color=red>a</b>b</color>c",
             {{"a", kRed, {}, true}, {"b", kRed}, {"c"}}},
        Case{"unclosedRunsToEnd", "a<color=red>b<b>c", {{"a"}, {"b", kRed}, {"c", kRed, {}, true}}},
        Case{"unknownTagLiteral", "<i>x</i>", {{"<i>x</i>"}}},
        Case{"badHexLiteral", "<color=#ff000>x</color>", {{"<color=#ff000>x</color>"}}},
        Case{"badHexDigitLiteral", "<color=#gg0000>x", {{"<color=#gg0000>x"}}},
        Case{"unknownColourNameLiteral", "<color=rouge>x", {{"<color=rouge>x"}}},
        Case{"emptyValueLiteral", "<color=>x<size=>y", {{"<color=>x<size=>y"}}},
        Case{"zeroOrNegativeSizeLiteral", "<size=0>a<size=-3>b", {{"<size=0>a<size=-3>b"}}},
        Case{"sizeWithUnitLiteral", "<size=12px>a", {{"<size=12px>a"}}},
        Case{"spacesMakeItLiteral", "<b >a< b>", {{"<b >a< b>"}}},
        Case{"closeWithNothingOpenLiteral", "a</b></color>b", {{"a</b></color>b"}}},
        Case{"closingTagWithValueLiteral", "<b>a</b=1>", {{"a</b=1>", {}, {}, true}}},
        Case{"loneAngleBrackets", "1 < 2 > 0 <", {{"1 < 2 > 0 <"}}},
        Case{"angleBeforeTag", "<<b>x</b>", {{"<"}, {"x", {}, {}, true}}},
        Case{"emptyBrackets", "<>x</>", {{"<>x</>"}}},
        Case{"emptyRunsDropped", "<b></b>x<color=red></color>", {{"x"}}},
        Case{"literalTagJoinsItsNeighbours", "a<x>b", {{"a<x>b"}}},
        Case{"utf8PassesThrough",
             "Stra\xc3\x9f"
             "e <b>gr\xc3\xbcn</b> \xe6\x97\xa5",
             {{"Stra\xc3\x9f"
               "e "},
              {"gr\xc3\xbcn", {}, {}, true},
              {" \xe6\x97\xa5"}}},
        Case{"invalidUtf8KeptAsBytes", "\xff<b>\xc3</b>", {{"\xff"}, {"\xc3", {}, {}, true}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichTextTest, RunsViewTheParsedString) {
    const std::string source = "x<b>bold</b>";
    std::vector<RichTextRun> runs;
    RichText::parse(source, runs);
    ASSERT_EQ(runs.size(), 2u);
    // "x" is byte 0 and "<b>" bytes 1 to 3, so the bold text starts at byte 4. The run holds no
    // copy, so source must outlive it.
    EXPECT_EQ(runs[1].text.data(), source.data() + 4);
    // Parsing again into the same vector replaces what it held.
    RichText::parse("plain", runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "plain");
}

// Hex needs the leading # and six or eight digits. Six digits give an alpha of 1, as "#00FF00"
// shows, while eight set it themselves.
TEST(RichTextTest, ParseColourAcceptsHexAndNamesOnly) {
    EXPECT_EQ(RichText::parseColour("#00FF00"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(RichText::parseColour("#00000000"), glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(RichText::parseColour("yellow"), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(RichText::parseColour("Grey"), RichText::parseColour("gray"));
    EXPECT_FALSE(RichText::parseColour("#fff"));
    EXPECT_FALSE(RichText::parseColour("ff0000"));
    EXPECT_FALSE(RichText::parseColour(""));
    EXPECT_FALSE(RichText::parseColour("#"));
}

} // namespace
