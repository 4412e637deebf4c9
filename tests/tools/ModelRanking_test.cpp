/*
 * Checks how a device description (DevInf) is matched to configured models, how a mistyped model
 * name leads to a near one, and how models and families are ranked by what a contact keeps when
 * converted for them. The first three tests each take one step alone: NamesModel, LoadDevInfFile,
 * SimilarModelName. The last runs RankModels on a configuration written to a temporary file and a
 * DevInf from the source tree, then checks the rows it returns.
 */
#include "pimconv/ModelRanking.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "pimconv/ConfigLoader.h"
#include "pimconv/DevInfLoader.h"
#include "support/Files.h"

namespace {

using namespace pimconv;

ModelConfiguration::Model Model(const std::string& name, std::vector<std::string> devinfNames = {}) {
    ModelConfiguration::Model m;
    m.name = name;
    m.devinfNames = std::move(devinfNames);
    return m;
}

TEST(ModelRanking, TheDevInfNamesAModelByItsNameOrItsDevInfNames) {
    struct Row {
        ModelConfiguration::Model model;
        const char *man, *mod;
        bool named;
    };
    const Row rows[] = {
        {Model("Example-4A"), "Example", "Example-4A", true},                       // the name is Mod
        {Model("example-4a"), "Example", "  Example-4A ", true},                    // case and blanks aside
        {Model("Demo-F4", {"Example Example-4A"}), "Example", "Example-4A", true},  // "Man Mod"
        {Model("Demo-F4", {"example   example-4a"}), "EXAMPLE", "Example-4A", true},
        {Model("Demo-F4", {"Example-4A"}), "Other", "Example-4A", true},  // Mod alone
        {Model("Demo-F4", {"Example Example-4B"}), "Example", "Example-4A", false},
        {Model("Example"), "Example", "Example-4A", false},  // the maker is no model
        {Model(""), "", "", false},                          // a DevInf without Mod names none
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.named, NamesModel(r.model, r.man, r.mod)) << r.model.name << " / " << r.man << " " << r.mod;
}

TEST(ModelRanking, TheDevInfLoaderKeepsManAndMod) {
    DevInfCapabilities caps;
    std::string error;
    ASSERT_TRUE(LoadDevInfFile(testsupport::SourcePath("config/devinf-phone-1.2-syncml.xml"), caps, error)) << error;
    EXPECT_EQ("Example", caps.man);
    EXPECT_EQ("Example-H", caps.mod);
}

TEST(ModelRanking, AMistypedModelNameFindsTheNearOne) {
    ModelConfiguration config;
    std::vector<std::string> warnings;
    std::string error;
    // Grouped-Only stands in a group but has no entry under models, so the last check below shows
    // that group members count as known names too.
    ASSERT_TRUE(ParseModelConfigurationJson(
        R"({"groups": {"ShortNameModels": ["Grouped-Only"]},
            "models": [{"name": "Demo-F4", "family": 327684}, {"name": "Sample-ShortName", "family": 327683},
                       {"name": "AB", "family": 327683}]})",
        "c.json", config, warnings, error))
        << error;
    EXPECT_EQ("Demo-F4", SimilarModelName(config, "demo-f4"));
    // One extra letter in eight is near enough; the next check swaps two neighbouring letters.
    // Case costs nothing, as "demo-f4" and "ab" show.
    EXPECT_EQ("Demo-F4", SimilarModelName(config, "Demo-F44"));
    EXPECT_EQ("Sample-ShortName", SimilarModelName(config, "Sampel-ShortName"));
    EXPECT_EQ("AB", SimilarModelName(config, "ab"));
    EXPECT_EQ("", SimilarModelName(config, "AC"));            // one letter of two is not a slip
    EXPECT_EQ("", SimilarModelName(config, "Acme-P100"));     // nothing near
    EXPECT_EQ("", SimilarModelName(config, "Demo-F4"));       // listed
    EXPECT_EQ("", SimilarModelName(config, "Grouped-Only"));  // a group's own name
}

// Models that the converters cannot tell apart on contacts (a memo group
// is never asked about) are tried once and ranked alike; every family is
// ranked too, best first.
TEST(ModelRanking, ModelsAlikeAreTriedOnceAndEveryFamilyIsRanked) {
    // The temporary stream closes at the end of its statement, so the JSON is fully written before
    // RankModels opens the path.
    const std::string path = ::testing::TempDir() + "/ranking-config.json";
    std::ofstream(path) << R"({"groups": {"Memo300Models": ["Memo-Model"], "ShortNameModels": ["Short-Model"]},
        "models": [{"name": "Plain", "family": "PHONE_FAMILY_3"}, {"name": "Memo-Model", "family": "PHONE_FAMILY_3"},
                   {"name": "Short-Model", "family": "PHONE_FAMILY_3"}, {"name": "Example-4A", "family": "PHONE_FAMILY_4"}]})";
    PhoneOptions target;
    target.configPath = path;
    target.devinfPath = testsupport::SourcePath("config/devinf-phone-1.1.xml");
    Ranking ranking;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(RankModels(target, ItemKind::Contact, {SampleRecord(ItemKind::Contact)}, ranking, warnings, error))
        << error;
    std::remove(path.c_str());
    // One row for each of the 4 configured models and one for each of the 7 families, 11 in all.
    // The exact count also guarantees that front() below has a row to return.
    ASSERT_EQ(4u + 7u, ranking.rows.size());
    EXPECT_EQ("Example", ranking.man);
    EXPECT_EQ("Example-4A", ranking.mod);
    // Returns a reference into ranking.rows, so the rows must not change while it is in use.
    // ASSERT macros need a function returning void; a missing row is therefore reported with
    // ADD_FAILURE and the first row stands in.
    const auto row = [&](const std::string& model, PHONE_MODEL_ family) -> const RankRow& {
        for (const RankRow& r : ranking.rows)
            if (r.model == model && r.family == family) return r;
        ADD_FAILURE() << "no row " << model;
        return ranking.rows.front();
    };
    // A family's own row has an empty model name.
    const RankRow &plain = row("Plain", PHONE_FAMILY_3), &memo = row("Memo-Model", PHONE_FAMILY_3),
                  &family3 = row("", PHONE_FAMILY_3);
    EXPECT_EQ(plain.totals.received, memo.totals.received);
    EXPECT_EQ(plain.totals.notReceived, family3.totals.notReceived);
    // Sharing a trial must save at least one: at most 10 trials for the 11 rows.
    EXPECT_LT(ranking.trials, ranking.rows.size());
    EXPECT_TRUE(row("Example-4A", PHONE_FAMILY_4).devinfMatch);
    EXPECT_FALSE(plain.devinfMatch);
    // Each row was given the same single sample record, so the item count is 1 and the sent total
    // is equal throughout.
    for (const RankRow& r : ranking.rows) {
        EXPECT_EQ(1u, r.totals.items);
        EXPECT_EQ(ranking.rows.front().totals.sent, r.totals.sent);
    }
    // The sort key is what remains of sent after received, cut, cutByPhone and changed are taken
    // off. With 10 sent, 7 received and 1 cut, 2 remain, and that row may not follow one with 1
    // remaining... equal remainders may stand in either order.
    for (size_t i = 1; i < ranking.rows.size(); ++i) {
        const RankTotals &a = ranking.rows[i - 1].totals, &b = ranking.rows[i].totals;
        EXPECT_LE(a.sent - a.received - a.cut - a.cutByPhone - a.changed,
                  b.sent - b.received - b.cut - b.cutByPhone - b.changed)
            << i;
    }
}

}  // namespace
