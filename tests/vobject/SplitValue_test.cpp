// The two component splitters on their own, as the readers see their
// results: which backslashes survive, where a value is cut.
#include "vobject/SplitValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropertyDump.h"

using vobject_test::ModeScope;

namespace {

// Takes the splitter as a pointer so that both tests share one path, and copies the result into
// standard strings that can be compared as a whole.
std::vector<std::string> Split(void (*split)(const CString&, CStringArray&), const std::string& value) {
    CStringArray a;
    split(CString(value), a);
    std::vector<std::string> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].str());
    return out;
}

using Parts = std::vector<std::string>;

TEST(SplitValue, Components) {
    struct Row {
        const char* value;
        Parts parts;
    };
    // A backslash makes the next character plain text. In a\\\;b the first two give one backslash
    // and the third escapes the semicolon, so a\;b stays one component. A lone backslash at the
    // end is dropped.
    const Row rows[] = {
        {"", {""}},
        {";", {"", ""}},
        {"a;;b", {"a", "", "b"}},
        {"a\\;b", {"a;b"}},
        {"a\\\\;b", {"a\\", "b"}},
        {"a\\b", {"ab"}},
        {"a\\\\\\;b", {"a\\;b"}},
        {"trailing\\", {"trailing"}},
        {"x,y:z", {"x,y:z"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Split(&SplitValue, row.value), row.parts);
    }
}

TEST(SplitValueByModel, BackslashesByFamily) {
    struct Row {
        int family;
        const char* value;
        Parts parts;
    };
    // Families 0 and 1 give up a backslash only before a semicolon. For a\\;b, family 1 therefore
    // yields the single component a\;b, while family 4 reads the pair as one backslash and cuts at
    // the semicolon.
    const Row rows[] = {
        {PHONE_FAMILY_0, "C:\\dir\\;x;y", {"C:\\dir;x", "y"}},
        {PHONE_FAMILY_1, "a\\\\;b", {"a\\;b"}},
        {PHONE_FAMILY_1, "end\\", {"end\\"}},
        {PHONE_FAMILY_0, "", {""}},
        {PHONE_FAMILY_2, "C:\\dir\\;x;y", {"C:dir;x", "y"}},
        {PHONE_FAMILY_4, "a\\\\;b", {"a\\", "b"}},
        {PHONE_MODEL_HSP, "a\\b", {"ab"}},
        {0, "a\\b;c", {"ab", "c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.family) + " " + row.value);
        // The model has to be current before the split, because the splitter is passed only the
        // value and the output array.
        ModeScope scope(row.family, '0');
        EXPECT_EQ(Split(&SplitValueByModel, row.value), row.parts);
    }
}

}  // namespace
