// The models of a configuration, for a person choosing one: what each
// belongs to, and how well each would serve a phone described by its DevInf
// (or device profile). The ranking tries every model with check's own
// machinery (write the records for the phone, read them back with its
// reader), so a model ranks by what the phone would really receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/ConfigA.h"
#include "pimconv/Phone.h"
#include "pimconv/RecordJson.h"

namespace pimconv {

// One model of the catalogue and the groups and predicates that hold for
// it, each in the order of their keys.
struct ModelListing {
    ModelConfiguration::Model model;
    std::vector<std::string> groups;
    std::vector<std::string> predicates;
};
std::vector<ModelListing> ListModels(const ModelConfiguration& config);

// A DevInf's <Man> and <Mod> name a model when the model's name, or one of
// its devinfNames, is "Man Mod" or "Mod" alone; compared without regard to
// case and with runs of blanks as one space.
bool NamesModel(const ModelConfiguration::Model& model, const std::string& man, const std::string& mod);

// A record of the kind with every member the phones carry set to a value
// of its own (the item store's members left as constructed), for a
// ranking without records.
nlohmann::json SampleRecord(ItemKind kind);

// What a model (or a family with no group or predicate holding) gives the
// phone over all records: fields as check counts them.
struct RankTotals {
    std::size_t items = 0, notConverted = 0;
    std::size_t sent = 0;      // fields of the records that carry a value (items not converted too)
    std::size_t received = 0;  // arrived whole
    std::size_t notReceived = 0, notReadBack = 0, cut = 0, cutByPhone = 0, changed = 0;
};

struct RankRow {
    std::string model;  // empty: the family alone, no group or predicate holding
    PHONE_MODEL_ family = PHONE_FAMILY_0;
    bool devinfMatch = false;  // the DevInf's Man/Mod name this model
    RankTotals totals;
};

struct Ranking {
    std::string man, mod;       // of the DevInf, when one was given
    std::vector<RankRow> rows;  // best first
    std::size_t trials = 0;     // rows tried on the records; the others answer as one of them
};

// Tries every model of the configuration (target.configPath) and every
// family on the records, for the phone of target (its devinfPath or
// profilePath; its model and family are ignored). Best first: fewest
// fields that do not arrive (not received, not read back, or in an item not
// converted), then fewest cut, then fewest changed (so most received whole);
// of rows alike, a model the DevInf names comes first, and the others keep
// the catalogue's order, models before families.
// false with an error line when the configuration, the DevInf or the
// profile cannot be used.
bool RankModels(const PhoneOptions& target, ItemKind kind, const std::vector<nlohmann::json>& records, Ranking& ranking,
                std::vector<std::string>& warnings, std::string& error);

}  // namespace pimconv
