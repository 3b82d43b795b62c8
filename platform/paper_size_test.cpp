/*
 * Runs tables of file texts and locale names through paper_named_in and locale_paper and compares
 * the names of the papers found. name_of turns a missing paper into "none", so hits and misses
 * share one column of expected values. The inputs are literals, so the results do not hang on the
 * machine's own settings.
 */
#include "platform/paper_size.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::locale_paper;
using platform::paper_named_in;

std::string name_of(const std::optional<platform::paper_size>& paper) { return paper ? paper->name : "none"; }

TEST(PaperSize, ThePaperNamedInAPapersizeFile) {
    const struct {
        const char* text;
        const char* paper;
    } cases[] = {
        {"a4\n", "A4"},
        {"letter", "Letter"},
        {"# written by the installer\n\n   LeGaL  \r\n", "Legal"},
        {"\n\t\nexecutive\nletter\n", "Executive"},  // the first name counts
        {"folio\nletter\n", "none"},                 // an unknown first name
        {"# only a comment\n", "none"},
        {"", "none"},
        {"a4 letter\n", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(name_of(paper_named_in(c.text)), c.paper) << c.text;
    const std::optional<platform::paper_size> a4 = paper_named_in("A4");
    ASSERT_TRUE(a4);
    // Millimetre sizes are rounded in binary, hence the tolerance; Letter's 8.5 * 72 = 612 is
    // exact and can be compared for equality.
    EXPECT_NEAR(a4->width, 595.276, 0.001);
    EXPECT_NEAR(a4->height, 841.89, 0.001);
    const std::optional<platform::paper_size> letter = paper_named_in("Letter");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->width, 612);
    EXPECT_EQ(letter->height, 792);
}

TEST(PaperSize, LetterForTheTerritoriesWhoseLocalesUseIt) {
    const struct {
        const char* locale;
        const char* paper;
    } cases[] = {
        {"en_US.UTF-8", "Letter"}, {"en_CA", "Letter"},     {"fr_CA@euro", "Letter"}, {"es_MX.ISO-8859-1", "Letter"},
        {"tl_PH", "Letter"},       {"es_cl.utf8", "Letter"}, {"en_GB.UTF-8", "A4"},    {"de_DE@euro", "A4"},
        {"pt_BR", "A4"},           {"en_AU", "A4"},          {"C", "none"},            {"POSIX", "none"},
        {"C.UTF-8", "none"},       {"en", "none"},           {"en_.UTF-8", "none"},    {"", "none"},
    };
    // "en_.UTF-8" has an underscore but an empty territory before the dot, so it gives none, not
    // A4.
    for (const auto& c : cases) EXPECT_EQ(name_of(locale_paper(c.locale)), c.paper) << c.locale;
}

}  // namespace
