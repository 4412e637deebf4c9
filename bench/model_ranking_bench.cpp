// pimconv models --rank: every model of a configuration of 100 models (and
// every family) tried on 1,000 contacts for a phone's DevInf. The models
// differ each in its groups, so none is tried on the strength of another.
// The goal: a few seconds for the whole ranking.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CorpusGenerator.h"
#include "pimconv/ConfigLoader.h"
#include "pimconv/ModelRanking.h"
#include "pimconv/Phone.h"

namespace {

using namespace pimconv;

const char* const kFamilies[] = {"PHONE_FAMILY_0", "PHONE_FAMILY_1", "PHONE_FAMILY_2", "PHONE_FAMILY_3",
                                 "PHONE_FAMILY_4", "PHONE_FAMILY_5", "PHONE_MODEL_HSP"};

// 100 models, model i in group i % 65 (and in predicate i % 7 from the
// 65th on), families in turn.
std::string WriteConfiguration() {
    nlohmann::json groups = nlohmann::json::object(), predicates = nlohmann::json::object(),
                   models = nlohmann::json::array();
    for (int i = 0; i < 100; ++i) {
        const std::string name = "Bench-" + std::to_string(i);
        groups[ModelGroupKey(ModelGroup(i % int(ModelGroup::Count)))].push_back(name);
        if (i >= int(ModelGroup::Count))
            predicates[ModelPredicateKey(ModelPredicate(i % int(ModelPredicate::Count)))].push_back(name);
        models.push_back({{"name", name}, {"family", kFamilies[i % 7]}, {"orderedEmail", i % 2}});
    }
    const std::string path = "/tmp/pimconv-bench-ranking-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << nlohmann::json{{"groups", groups}, {"predicates", predicates}, {"models", models}}.dump();
    return path;
}

// 1,000 contacts as a phone sends them, read into records.
std::vector<nlohmann::json> Records() {
    Phone reader;
    PhoneOptions options;
    options.family = "PHONE_FAMILY_4";
    options.needsCapabilities = true;
    std::vector<std::string> warnings;
    PhoneSetupError error;
    reader.Setup(options, warnings, error);
    std::vector<nlohmann::json> records;
    for (const std::string& text : benchcorpus::Contacts(7, 1000)) {
        nlohmann::ordered_json record;
        if (reader.Import(ItemKind::Contact, text, record)) records.emplace_back(record);
    }
    return records;
}

void BM_RankModels(benchmark::State& state) {
    const std::string config = WriteConfiguration();
    const std::vector<nlohmann::json> records = Records();
    PhoneOptions target;
    target.configPath = config;
    target.devinfPath = DataDirectory() + "/config/devinf-phone-1.1.xml";
    for (auto _ : state) {
        Ranking ranking;
        std::vector<std::string> warnings;
        std::string error;
        if (!RankModels(target, ItemKind::Contact, records, ranking, warnings, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(ranking.rows.data());
        state.counters["trials"] = double(ranking.trials);
    }
    state.counters["records"] = double(records.size());
    state.counters["models"] = 100;
    std::remove(config.c_str());
}
BENCHMARK(BM_RankModels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
