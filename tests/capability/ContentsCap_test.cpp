/*
 * Checks how a list of declared properties, each with its own parameters, answers two lookups:
 * whether a property with a given value and parameters is declared, and which size a field may
 * have. The fixtures fill a capability through one helper, and the order of its calls matters
 * because several properties are declared twice and the lookups treat first and later declarations
 * differently. The last tests take the built-in vCard capability, compare its table entry by entry
 * and then put the same two lookups to it.
 */
#include "capability/ContentsCap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "capability/BuiltInCapability.h"

namespace {

// The defaults let a row give just a name and values. A size has an effect in GetFieldSize only
// together with sizeSet.
struct ParamSpec {
    const char* name;
    std::vector<const char*> values;
    UINT size = 0;
    bool sizeSet = false;
};

// Properties and parameters go to the tail of their lists, so the order of calls and of the params
// vector becomes the declaration order that the lookups walk. The lists receive pointers, so both
// objects are created with new and outlive this function.
CContentsProperty* AddProperty(CContentsCap& cap, const char* name, const char* dataType, UINT size, bool sizeSet,
                               std::vector<const char*> values, std::vector<ParamSpec> params) {
    auto* prop = new CContentsProperty;
    prop->m_strName = name;
    prop->m_strDataType = dataType;
    prop->m_nSize = size;
    prop->m_bSizeSet = sizeSet ? 1 : 0;
    for (const char* v : values) prop->m_arrValEnum.Add(v);
    for (const ParamSpec& ps : params) {
        auto* p = new CContentsParam;
        p->m_strName = ps.name;
        for (const char* v : ps.values) p->m_arrValEnum.Add(v);
        p->m_nSize = ps.size;
        p->m_bSizeSet = ps.sizeSet ? 1 : 0;
        prop->m_listParam.AddTail(p);
    }
    cap.m_listProperty.AddTail(prop);
    return prop;
}

// A phone's vCard declaration in the shapes the lookups must tell apart.
class FindPropertyTest : public ::testing::Test {
protected:
    // "CHARSET=UTF-8" is declared here as a parameter name without values, whereas ENCODING
    // carries its value in the enumeration. X-CLASS and NOTE are declared twice, in an order the
    // expected results depend on.
    void SetUp() override {
        AddProperty(cap, "TEL", "chr", 40, false, {}, {{"CELL", {}}, {"PREF", {}}, {"CHARSET=UTF-8", {}}});
        AddProperty(cap, "ADR", "chr", 60, false, {}, {{"TYPE", {"HOME", "WORK"}}, {"ENCODING", {"QUOTED-PRINTABLE"}}});
        AddProperty(cap, "X-CLASS", "", 5, false, {"PUBLIC"}, {});
        AddProperty(cap, "X-CLASS", "", 6, false, {"PRIVATE"}, {});
        AddProperty(cap, "NOTE", "chr", 100, false, {},
                    {{"HOME", {}}, {"ENCODING", {"QUOTED-PRINTABLE"}}, {"CHARSET=UTF-8", {}}});
        AddProperty(cap, "NOTE", "text", 200, false, {}, {{"WORK", {}}});
        AddProperty(cap, "BDAY", "date", 10, false, {}, {});
        AddProperty(cap, "PHOTO", "bin", 3000, false, {}, {{"ENCODING", {"BASE64"}}});
        AddProperty(cap, "VERSION", "", 4, false, {"2.1"}, {});
    }
    CContentsCap cap;
};

// The four strings after the label are the arguments of FindProperty. The result and the remaining
// four fields are what it must return and write to its outputs.
struct FindCase {
    const char* label;
    const char* name;
    const char* value;
    const char* param1;
    const char* param2;
    int result;
    const char* dataType;
    UINT size;
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
};

TEST_F(FindPropertyTest, AnswersEachDeclarationShape) {
    // Type and size come from a declaration whose parameters matched; otherwise they stay "" and
    // 10240, even when the result is 1, as for BDAY. Encoding and charset are picked up on the
    // way, so TEL asked for CELL and FAX returns 0 and still reports UTF-8. For NOTE with WORK the
    // first declaration fails but leaves quoted-printable and UTF-8, and the second adds "text"
    // and 200. A value is looked for in the first declaration of the name only, hence 0 for
    // PRIVATE.
    const FindCase cases[] = {
        {"bare parameter matches its name", "TEL", "", "CELL", "", 1, "chr", 40, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_UTF8},
        {"both bare parameters", "TEL", "", "PREF", "CELL", 1, "chr", 40, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_UTF8},
        {"one parameter not declared", "TEL", "", "CELL", "FAX", 0, "", 10240, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_UTF8},
        {"spaces around the parameter are trimmed", "TEL", "", " CELL ", "", 1, "chr", 40, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_UTF8},
        {"valued parameter is not matched by its bare value", "ADR", "", "HOME", "", 0, "", 10240, CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_NONE},
        {"valued parameter matches NAME=value", "ADR", "", "TYPE=HOME", "", 1, "chr", 60, CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_NONE},
        {"both values of one parameter", "ADR", "", "TYPE=WORK", "TYPE=HOME", 1, "chr", 60, CONTENTS_ENCODING_QP,
         CONTENTS_CHARSET_NONE},
        {"property name is case-sensitive", "tel", "", "CELL", "", 0, "", 10240, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"parameter name is case-sensitive", "TEL", "", "cell", "", 0, "", 10240, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_UTF8},
        {"enumerated value of the first declaration", "X-CLASS", "PUBLIC", "", "", 1, "", 10240, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"value only a later declaration enumerates", "X-CLASS", "PRIVATE", "", "", 0, "", 10240,
         CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
        {"value on a property that enumerates nothing", "TEL", "0123", "CELL", "", 0, "", 10240, CONTENTS_ENCODING_NONE,
         CONTENTS_CHARSET_NONE},
        {"encoding and charset left by a declaration that did not match", "NOTE", "", "WORK", "", 1, "text", 200,
         CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8},
        {"property without parameters keeps the initial size and type", "BDAY", "", "", "", 1, "", 10240,
         CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
        {"parameter asked of a property without parameters", "BDAY", "", "HOME", "", 0, "", 10240,
         CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
        {"no parameter asked, declared ones give size and base64", "PHOTO", "", "", "", 1, "bin", 3000,
         CONTENTS_ENCODING_BASE64, CONTENTS_CHARSET_NONE},
        {"not declared at all", "EMAIL", "", "", "", 0, "", 10240, CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The outputs start with values that no row expects, so a row passes only if FindProperty
        // has written all four, also when it finds nothing.
        CString dataType = "stale";
        UINT size = 7;
        CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_QP_APPLIED;
        CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_LATIN1;
        EXPECT_EQ(c.result, cap.FindProperty(c.name, c.value, c.param1, c.param2, dataType, size, encoding, charset));
        EXPECT_EQ(std::string(c.dataType), dataType.str());
        EXPECT_EQ(c.size, size);
        EXPECT_EQ(c.encoding, encoding);
        EXPECT_EQ(c.charset, charset);
    }
}

// With no property to visit, the outputs must still get their initial values, so a caller may read
// them after a result of 0.
TEST(FindPropertyEmpty, ResetsTheOutputsAndFinds0) {
    CContentsCap cap;
    CString dataType = "stale";
    UINT size = 7;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_QP;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_UTF8;
    EXPECT_EQ(0, cap.FindProperty("N", "", "", "", dataType, size, encoding, charset));
    EXPECT_EQ("", dataType.str());
    EXPECT_EQ(10240u, size);
    EXPECT_EQ(CONTENTS_ENCODING_NONE, encoding);
    EXPECT_EQ(CONTENTS_CHARSET_NONE, charset);
}

class GetFieldSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both declarations of N set a size, to show which one wins. The two of URL differ in
        // their parameter, so that a request can match either one alone.
        AddProperty(cap, "N", "chr", 30, true, {}, {});
        AddProperty(cap, "N", "chr", 20, true, {}, {});
        AddProperty(cap, "TEL", "chr", 99, true, {},
                    {{"CELL", {}, 40, true}, {"HOME", {}, 33, false}, {"WORK", {}, 25, true}});
        AddProperty(cap, "ADR", "chr", 0, false, {}, {{"TYPE", {"HOME"}, 15, true}});
        AddProperty(cap, "ORG", "chr", 70, false, {}, {});
        AddProperty(cap, "URL", "chr", 50, true, {}, {{"HOME", {}, 45, true}});
        AddProperty(cap, "URL", "chr", 0, false, {}, {{"WORK", {}, 35, true}});
    }
    CContentsCap cap;
};

TEST_F(GetFieldSizeTest, TakesTheDeclaredSizeOrTheDefault) {
    struct Case {
        const char* label;
        const char* name;
        const char* param1;
        const char* param2;
        UINT expected;
    };
    // Among declarations that match, the last one with a set size wins: N gives 30, then 20.
    // Parameters are walked in declared order until all requested ones are found, so WORK and CELL
    // on TEL end at WORK with 25, whichever is asked first. Only parameter names are compared
    // here, so "TYPE=HOME" fails on ADR although FindProperty accepts that form.
    const Case cases[] = {
        {"later declaration without parameters overrides", "N", "", "", 20},
        {"parameters are not looked at without declared ones", "N", "CELL", "", 20},
        {"size of the matching parameter", "TEL", "CELL", "", 40},
        {"matching parameter without a set size", "TEL", "HOME", "", 99},
        {"no parameter asked: the first parameter matches", "TEL", "", "", 40},
        {"the parameter completing the match gives the size", "TEL", "WORK", "CELL", 25},
        {"parameter texts are not trimmed", "TEL", " CELL", "", 99},
        {"undeclared parameter ignores the property's own size", "TEL", "FAX", "", 99},
        {"parameter values are not compared", "ADR", "TYPE=HOME", "", 99},
        {"parameter name alone matches", "ADR", "TYPE", "", 15},
        {"size not set", "ORG", "", "", 99},
        {"undeclared property", "EMAIL", "", "", 99},
        {"later declaration that does not match keeps the earlier size", "URL", "HOME", "", 45},
        {"later declaration that matches", "URL", "WORK", "", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The last argument is the caller's default, returned when no matching declaration has a
        // set size.
        EXPECT_EQ(c.expected, cap.GetFieldSize(c.name, c.param1, c.param2, 99));
    }
}

TEST(BuiltInVCardCapability, HoldsTheFixedTableInOrder) {
    struct Row {
        const char* name;
        UINT size;
        const char* dataType;
        const char* value;
    };
    // An empty last column means that the property enumerates no values.
    const Row expected[] = {
        {"BEGIN", 4096, "", "VCARD"}, {"END", 4096, "", "VCARD"}, {"VERSION", 4096, "", "2.1"},
        {"N", 50, "chr", ""},         {"SOUND", 50, "chr", ""},   {"TEL", 4096, "", ""},
        {"EMAIL", 4096, "", ""},      {"URL", 4096, "", ""},      {"ADR", 4096, "", ""},
        {"TITLE", 50, "chr", ""},     {"ORG", 50, "chr", ""},     {"NOTE", 100, "chr", ""},
    };
    // The create function returns a raw pointer that the caller has to delete, which the smart
    // pointer takes over.
    std::unique_ptr<CContentsCap> cap(CreateBuiltInVCardCapability());
    ASSERT_TRUE(cap);
    EXPECT_EQ("", cap->m_strContentType.str());
    // The count has to stop the test when it is wrong, because the loop below steps through the
    // list once per expected row and would run past the end of a shorter one.
    ASSERT_EQ(int(std::size(expected)), cap->m_listProperty.GetCount());
    POSITION pos = cap->m_listProperty.GetHeadPosition();
    for (const Row& row : expected) {
        SCOPED_TRACE(row.name);
        // GetNext returns the entry at pos and moves pos on, so the rows are compared strictly in
        // order.
        const auto* prop = static_cast<const CContentsProperty*>(cap->m_listProperty.GetNext(pos));
        EXPECT_EQ(std::string(row.name), prop->m_strName.str());
        EXPECT_EQ(row.size, prop->m_nSize);
        EXPECT_EQ(0, prop->m_bSizeSet);
        EXPECT_EQ(std::string(row.dataType), prop->m_strDataType.str());
        EXPECT_EQ("", prop->m_strExtra.str());
        EXPECT_TRUE(prop->m_listParam.IsEmpty());
        if (*row.value) {
            // Stops the test before GetAt(0) would read from an empty array.
            ASSERT_EQ(1, prop->m_arrValEnum.GetSize());
            EXPECT_EQ(std::string(row.value), prop->m_arrValEnum.GetAt(0).str());
        } else {
            EXPECT_TRUE(prop->m_arrValEnum.IsEmpty());
        }
    }
}

TEST(BuiltInVCardCapability, AnswersWithTheWritersDefaults) {
    std::unique_ptr<CContentsCap> cap(CreateBuiltInVCardCapability());
    // No size is marked as set, so every field keeps the writer's default.
    EXPECT_EQ(15u, cap->GetFieldSize("N", "", "", 15));
    // The table holds 100 for NOTE, but without the set flag that number is passed over and the
    // default of 33 comes back.
    EXPECT_EQ(33u, cap->GetFieldSize("NOTE", "", "", 33));

    CString dataType;
    UINT size = 0;
    // These two need no initial value, since FindProperty writes its outputs even when it finds
    // nothing.
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
    EXPECT_EQ(1, cap->FindProperty("VERSION", "2.1", "", "", dataType, size, encoding, charset));
    // VERSION is stored with 4096, yet the size stays 10240 because the property declares no
    // parameters. For the same reason the type of NOTE below comes back empty although the table
    // says "chr".
    EXPECT_EQ(10240u, size);
    EXPECT_EQ(0, cap->FindProperty("VERSION", "3.0", "", "", dataType, size, encoding, charset));
    EXPECT_EQ(1, cap->FindProperty("NOTE", "", "", "", dataType, size, encoding, charset));
    EXPECT_EQ("", dataType.str());
    // TEL is in the table but has no parameters, so a request for any parameter fails. BDAY fails
    // because it is not in the table.
    EXPECT_EQ(0, cap->FindProperty("TEL", "", "CELL", "", dataType, size, encoding, charset));
    EXPECT_EQ(0, cap->FindProperty("BDAY", "", "", "", dataType, size, encoding, charset));
}

}  // namespace
