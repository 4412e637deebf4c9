/*
 * Checks how a model configuration in JSON becomes groups, predicates and models, how a wrong one
 * is refused and how a doubtful one still loads. The text comes from a real file or from a string
 * with the name "c.json", and goes into a configuration, a list of warnings and one error string.
 * A false result comes with the error filled in, while a warning leaves the result true. The last
 * test covers the names and numbers by which a model entry gives its family.
 */
#include "pimconv/ConfigLoader.h"

#include <gtest/gtest.h>

namespace {

using pimconv::ParseModelConfigurationJson;

TEST(ConfigLoader, ExampleConfigurationLoadsWithoutWarnings) {
    ModelConfiguration config;
    std::vector<std::string> warnings;
    std::string error;
    // ASSERT ends the test here on a failure, because the loops below read what the load filled
    // in.
    ASSERT_TRUE(pimconv::LoadModelConfigurationFile(std::string(PIMCONV_SOURCE_DIR) + "/config/example.json", config,
                                                    warnings, error))
        << error;
    // The text after << is built only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // Count stands one past the last group, so a group added before it needs at least one model in
    // example.json, or this loop fails. The same goes for the predicates below.
    for (int g = 0; g < int(ModelGroup::Count); ++g)
        EXPECT_FALSE(config.groups[size_t(g)].empty()) << ModelGroupKey(ModelGroup(g));
    for (int p = 0; p < int(ModelPredicate::Count); ++p)
        EXPECT_FALSE(config.predicates[size_t(p)].empty()) << ModelPredicateKey(ModelPredicate(p));
    for (PHONE_MODEL_ family : {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3, PHONE_FAMILY_4,
                                PHONE_FAMILY_5, PHONE_MODEL_HSP}) {
        bool found = false;
        for (const auto& m : config.models) found = found || m.family == family;
        EXPECT_TRUE(found) << std::hex << family;
    }
}

TEST(ConfigLoader, ReadsGroupsPredicatesAndModels) {
    ModelConfiguration config;
    std::vector<std::string> warnings;
    std::string error;
    // A gives its family as hex in a string, B as a plain number: 327686 is 0x50006, the value of
    // PHONE_MODEL_HSP. C stands in a group without an entry under "models", and the text still
    // loads.
    ASSERT_TRUE(ParseModelConfigurationJson(
        R"({"predicates": {"IsUseUTCA": ["A"]}, "groups": {"Memo300Models": ["B", "C"]},
            "models": [{"name": "A", "family": "0x50004", "orderedEmail": 1, "devinfNames": ["Acme P100", "Acme P100b"]},
                       {"name": "B", "family": 327686}]})",
        "c.json", config, warnings, error))
        << error;
    EXPECT_EQ(1u, config.predicates[size_t(ModelPredicate::IsUseUTCA)].count("A"));
    EXPECT_EQ(2u, config.groups[size_t(ModelGroup::Memo300Models)].size());
    ASSERT_NE(nullptr, config.FindModel("A"));
    EXPECT_EQ(PHONE_FAMILY_4, config.FindModel("A")->family);
    EXPECT_EQ(1, config.FindModel("A")->orderedEmail);
    EXPECT_EQ(PHONE_MODEL_HSP, config.FindModel("B")->family);
    // The names are compared as a vector, so their order in the JSON must be kept.
    EXPECT_EQ((std::vector<std::string>{"Acme P100", "Acme P100b"}), config.FindModel("A")->devinfNames);
    EXPECT_TRUE(config.FindModel("B")->devinfNames.empty());
}

struct BadRow {
    const char* name;
    const char* json;
    const char* error;
};

TEST(ConfigLoader, RejectsBadFilesWithPathAndReason) {
    const BadRow rows[] = {
        {"not JSON", "{\n  \"groups\": [,]\n}", "c.json: line 2, column 14: not valid JSON"},
        {"not an object", "[]", "c.json: /: expected an object"},
        {"unknown top key", R"({"group": {}})", "c.json: /group: unknown key"},
        {"unknown group", R"({"groups": {"MemoModels": []}})", "c.json: /groups/MemoModels: unknown group"},
        // A key is a JSON pointer token in the path, as in every loader.
        {"key with / and ~", R"({"groups": {"Memo/Models~": []}})", "c.json: /groups/Memo~1Models~0: unknown group"},
        {"unknown predicate", R"({"predicates": {"IsUseUTC": []}})", "c.json: /predicates/IsUseUTC: unknown predicate"},
        {"group not a list", R"({"groups": {"Memo300Models": "A"}})",
         "c.json: /groups/Memo300Models: expected an array of model names"},
        {"name not a string", R"({"groups": {"Memo300Models": ["A", 3]}})",
         "c.json: /groups/Memo300Models/1: expected a string"},
        {"bad family", R"({"models": [{"name": "A", "family": "PHONE_FAMILY_9"}]})",
         "c.json: /models/0/family: unknown family \"PHONE_FAMILY_9\""},
        {"unknown model key", R"({"models": [{"name": "A", "family": "PHONE_FAMILY_1", "colour": 1}]})",
         "c.json: /models/0/colour: unknown key"},
        {"missing family", R"({"models": [{"name": "A"}]})", "c.json: /models/0: missing \"family\""},
        {"ordered e-mail out of range", R"({"models": [{"name": "A", "family": 327680, "orderedEmail": 2}]})",
         "c.json: /models/0/orderedEmail: expected 0 or 1"},
        {"DevInf names not a list", R"({"models": [{"name": "A", "family": 327680, "devinfNames": "Acme P100"}]})",
         "c.json: /models/0/devinfNames: expected an array of DevInf names (\"Man Mod\")"},
        {"DevInf name not a string", R"({"models": [{"name": "A", "family": 327680, "devinfNames": ["X", 100]}]})",
         "c.json: /models/0/devinfNames/1: expected a string"},
        {"model twice", R"({"models": [{"name": "A", "family": 327680}, {"name": "A", "family": 327681}]})",
         "c.json: /models/1/name: model \"A\" listed twice"},
    };
    for (const BadRow& row : rows) {
        // New objects for each row, so that no model or message from an earlier row can decide a
        // later one.
        ModelConfiguration config;
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(ParseModelConfigurationJson(row.json, "c.json", config, warnings, error)) << row.name;
        EXPECT_EQ(row.error, error) << row.name;
    }
    ModelConfiguration config;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(pimconv::LoadModelConfigurationFile("/no/such/file.json", config, warnings, error));
    // A position of 0 means the error starts with this text; what follows it is left open.
    EXPECT_EQ(0u, error.find("/no/such/file.json: cannot read"));
}

TEST(ConfigLoader, WarnsWhenAUnionGroupIsNotTheUnionOfItsParts) {
    ModelConfiguration config;
    std::vector<std::string> warnings;
    std::string error;
    // The two parts hold A and B but TaskDateModels lists only A, so B is what makes the union
    // wrong. The three groups with C add no warning, which keeps the count at one.
    ASSERT_TRUE(ParseModelConfigurationJson(
        R"({"groups": {"TaskLocalDateModels": ["A"], "TaskMidnightDateModels": ["B"], "TaskDateModels": ["A"],
                       "CellSlotEmailModels": ["C"], "TypedUrlModels": ["C"], "PhoneticNameModels": ["C"]}})",
        "c.json", config, warnings, error));
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("c.json: /groups/TaskDateModels: is not the union of TaskLocalDateModels, TaskMidnightDateModels",
              warnings[0]);
}

TEST(ParseFamily, NamesAndNumbers) {
    PHONE_MODEL_ f{};
    EXPECT_TRUE(pimconv::ParseFamily("PHONE_FAMILY_3", f));
    EXPECT_EQ(PHONE_FAMILY_3, f);
    EXPECT_TRUE(pimconv::ParseFamily("0x50006", f));
    EXPECT_EQ(PHONE_MODEL_HSP, f);
    EXPECT_TRUE(pimconv::ParseFamily("327681", f));
    EXPECT_EQ(PHONE_FAMILY_1, f);
    // 0x50007 is one past PHONE_MODEL_HSP, "4" is a family's digit without the rest of its value,
    // and "0x50004x" is a known number with a character left over: the whole text has to match.
    for (const char* bad : {"", "0x50007", "PHONE_FAMILY_", "4", "0x50004x"})
        EXPECT_FALSE(pimconv::ParseFamily(bad, f)) << bad;
}

}  // namespace
