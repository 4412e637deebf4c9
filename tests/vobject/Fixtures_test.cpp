// Golden texts: each tests/fixtures/vobject/<name>.vcf or .vcs with its
// <name>.expected, whose first line gives the setting ("family=0x50002
// mode=0 result=0") and whose further lines are the property list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PropertyDump.h"
#include "support/Files.h"
#include "vobject/VCalParser.h"
#include "vobject/VCardParser.h"

using vobject_test::ModeScope;
using vobject_test::Render;

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(PIMCONV_SOURCE_DIR) / "tests" / "fixtures" / "vobject";

using testsupport::ReadFile;

// Each fixture gets its own model scope and parser, so the order in which the directory lists the
// files has no effect on the outcome.
TEST(Fixtures, PropertyListsMatchTheirExpectedFiles) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kDir)) {
        const fs::path text = entry.path();
        // The .expected files lie in the same directory and are passed over here; each one is
        // reached through its text.
        if (text.extension() != ".vcf" && text.extension() != ".vcs") continue;
        SCOPED_TRACE(text.filename().string());
        fs::path expectedFile = text;
        expectedFile.replace_extension(".expected");
        std::ifstream expected(expectedFile);
        ASSERT_TRUE(expected) << "missing " << expectedFile;

        std::string header;
        std::getline(expected, header);
        char family[16] = {0}, mode = 0;
        int result = -1;
        // All three fields have to convert, and %15s leaves room for the terminating zero in the
        // 16 bytes of family.
        ASSERT_EQ(std::sscanf(header.c_str(), "family=%15s mode=%c result=%d", family, &mode, &result), 3) << header;
        std::vector<std::string> properties;
        // A file with only the header line gives an empty list, which then states that the text
        // yields no properties.
        for (std::string line; std::getline(expected, line);) properties.push_back(line);

        // Base 16 accepts the 0x prefix, so "0x50002" becomes 0x50002, and "0" runs the parse
        // without a current model.
        ModeScope scope(int(std::strtol(family, nullptr, 16)), mode);
        if (text.extension() == ".vcs") {
            CVCalParser parser;
            EXPECT_EQ(parser.Parse(CString(ReadFile(text))), result);
            EXPECT_EQ(Render(parser.m_listProperty), properties);
        } else {
            CVCardParser parser;
            EXPECT_EQ(parser.Parse(CString(ReadFile(text))), result);
            EXPECT_EQ(Render(parser.m_listProperty), properties);
        }
        ++checked;
    }
    // Without this check an empty directory would pass with nothing compared.
    EXPECT_GT(checked, 0) << "no fixtures in " << kDir;
}

}  // namespace
