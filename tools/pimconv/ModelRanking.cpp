/*
 * Ranks phone models by how much of a set of records survives being written for each model and
 * read back. RankModels gathers the candidates (configured models, then bare families), counts
 * what each record carries against a record of defaults, and runs CheckRecord for a row unless an
 * earlier trial can stand for it. A trial logs the questions the converters ask about its model,
 * and that log decides which later rows take over its totals. The totals then order the rows. The
 * configured models can also be listed with their groups and predicates, and there are sample
 * records to rank with.
 */
#include "pimconv/ModelRanking.h"

#include <algorithm>
#include <cctype>

#include "pimconv/ConfigLoader.h"
#include "pimconv/DevInfLoader.h"
#include "pimconv/JsonPath.h"
#include "pimconv/LossReport.h"

namespace pimconv {

namespace {

// Lower case, blanks trimmed and each run of them one space.
std::string Folded(const std::string& text) {
    // A blank is only remembered, and written when a further character follows. So leading and
    // trailing blanks vanish and "  Ab   1 " becomes "ab 1". The unsigned char in the loop keeps
    // bytes above 127 from reaching isspace and tolower as negative values, which those do not
    // allow.
    std::string out;
    bool blank = false;
    for (unsigned char c : text) {
        if (std::isspace(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += char(std::tolower(c));
    }
    return out;
}

// Candidates without a model name. They come after the models in the rows, and the stable sort
// keeps this order among equals.
const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                  PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};

// The converters ask a model for its family, its ordered e-mail setting
// and whether groups and predicates hold for its name. A model that gives
// the answers of one tried before to every question asked in that trial
// would follow the same path through every record: it is not tried again.
struct Trial {
    PHONE_MODEL_ family;
    std::int32_t orderedEmail;
    std::string name;
    // Filled while the records of this trial are converted. Only what is marked here has to agree
    // before another model may take over the totals.
    ModelQueryLog asked;
    RankTotals totals;
};

// The caller has already compared the family and the ordered e-mail setting. A group or predicate
// the trial never asked about may differ: if only one group was asked, two models that are both in
// it, or both outside it, are alike whatever their other memberships.
bool AnswersAlike(const ModelConfiguration& config, const Trial& trial, const std::string& name) {
    for (size_t g = 0; g < size_t(ModelGroup::Count); ++g)
        if (trial.asked.groups[g] && config.groups[g].count(name) != config.groups[g].count(trial.name)) return false;
    for (size_t p = 0; p < size_t(ModelPredicate::Count); ++p)
        if (trial.asked.predicates[p] && config.predicates[p].count(name) != config.predicates[p].count(trial.name))
            return false;
    return true;
}

// sent is the number of fields the record carries. Every field that arrives unchanged counts as
// received, the others by their fate: 10 sent with one cut, one changed and one not received gives
// 7 received.
void Add(RankTotals& t, const ItemLoss& item, std::size_t sent) {
    ++t.items;
    t.sent += sent;
    // The record's fields stay in sent with nothing set against them, so Lost counts them all as
    // lost.
    if (!item.converted) {
        ++t.notConverted;
        return;
    }
    // The min keeps the unsigned subtraction from wrapping round when more fields are reported
    // than were counted as sent.
    t.received += sent - std::min(sent, item.fields.size());
    for (const FieldLoss& f : item.fields) {
        switch (f.fate) {
        case FieldFate::NotReceived:
            ++t.notReceived;
            break;
        case FieldFate::NotReadBack:
            ++t.notReadBack;
            break;
        case FieldFate::Cut:
            ++t.cut;
            break;
        case FieldFate::CutByPhone:
            ++t.cutByPhone;
            break;
        case FieldFate::Changed:
            ++t.changed;
            break;
        }
    }
}

// Fields that do not arrive at all: not received, not read back, and those
// of items not converted.
std::size_t Lost(const RankTotals& t) { return t.sent - t.received - t.cut - t.cutByPhone - t.changed; }

// A strict order, as stable_sort needs: equal rows compare false both ways. A field lost weighs
// more than any number of cut ones, and a cut one more than any number of changed ones: a row with
// 1 lost and 9 cut comes before one with 2 lost and none cut.
bool Better(const RankRow& a, const RankRow& b) {
    const RankTotals &x = a.totals, &y = b.totals;
    if (Lost(x) != Lost(y)) return Lost(x) < Lost(y);
    if (x.cut + x.cutByPhone != y.cut + y.cutByPhone) return x.cut + x.cutByPhone < y.cut + y.cutByPhone;
    if (x.changed != y.changed) return x.changed < y.changed;
    return a.devinfMatch && !b.devinfMatch;  // of models alike, the one the phone names
}

}  // namespace

nlohmann::ordered_json ModelListingJson(const ModelListing& l) {
    nlohmann::ordered_json m;
    m["name"] = l.model.name;
    m["family"] = FamilyName(l.model.family);
    m["orderedEmail"] = l.model.orderedEmail;
    m["devinfNames"] = l.model.devinfNames;
    m["groups"] = l.groups;
    m["predicates"] = l.predicates;
    return m;
}

// Groups and predicates are looked up by the model's name and listed in the order of their enums,
// whatever the order in the configuration.
std::vector<ModelListing> ListModels(const ModelConfiguration& config) {
    std::vector<ModelListing> out;
    for (const ModelConfiguration::Model& m : config.models) {
        ModelListing l;
        l.model = m;
        for (size_t g = 0; g < size_t(ModelGroup::Count); ++g)
            if (config.groups[g].count(m.name)) l.groups.push_back(ModelGroupKey(ModelGroup(g)));
        for (size_t p = 0; p < size_t(ModelPredicate::Count); ++p)
            if (config.predicates[p].count(m.name)) l.predicates.push_back(ModelPredicateKey(ModelPredicate(p)));
        out.push_back(std::move(l));
    }
    return out;
}

// The maker may be left out of a configured name. With man "Acme" and mod "X 10", both "x 10" and
// "ACME  X 10" match, but "X10" does not, since inner blanks count.
bool NamesModel(const ModelConfiguration::Model& model, const std::string& man, const std::string& mod) {
    const std::string alone = Folded(mod), whole = Folded(man + " " + mod);
    // Without a Mod, the maker alone would match a model named just like it, and an empty name
    // would match too.
    if (alone.empty()) return false;
    const auto names = [&](const std::string& text) {
        const std::string f = Folded(text);
        return f == alone || f == whole;
    };
    return names(model.name) || std::any_of(model.devinfNames.begin(), model.devinfNames.end(), names);
}

namespace {

// The sample records: every member a phone could receive set.
nlohmann::json SampleContact() {
    // The phone numbers all differ, so one that comes back in another number's member shows as a
    // changed value. The note has two lines, to try the handling of line breaks.
    return {{"firstName", "Anna"},
            {"lastName", "Berg"},
            {"fullName", "Anna Berg"},
            {"mobilePhone", "+46701234501"},
            {"homePhone", "+46812345602"},
            {"businessPhone", "+46812345603"},
            {"pager", "+46701234504"},
            {"homeFax", "+46812345605"},
            {"homeMobile", "+46701234506"},
            {"businessFax", "+46812345607"},
            {"otherFax", "+46812345608"},
            {"email1", "anna@example.org"},
            {"email2", "anna.berg@example.com"},
            {"email3", "a.berg@example.net"},
            {"email4", "berg@example.info"},
            {"company", "Berg Design"},
            {"jobTitle", "Designer"},
            {"homeUrl", "http://anna.example.org/"},
            {"businessUrl", "http://www.example.com/"},
            {"note", "Met at the fair.\nLikes tea."},
            {"department", "Interiors"},
            {"nickname", "Annie"},
            {"lastNameYomi", "Bery"},
            {"firstNameYomi", "Ana"},
            {"businessMobile", "+46701234509"},
            {"homeCity", "Stockholm"},
            {"homeCountry", "Sweden"},
            {"homePostalCode", "11122"},
            {"homeExtended", "Flat 3"},
            {"homeRegion", "Uppland"},
            {"homeStreet", "Storgatan 1"},
            {"businessCity", "Gothenburg"},
            {"businessCountry", "Sweden"},
            {"businessPostalCode", "41101"},
            {"businessExtended", "Floor 2"},
            {"businessRegion", "Vastergotland"},
            {"businessStreet", "Hamngatan 5"},
            {"primaryPhone", "+46812345610"},
            {"birthday", "1979-09-21T00:00:00"},
            {"messenger", "anna.berg@im.example.org"},
            {"hobby", "Sailing"},
            {"sensitivity", 1}};
}

// The members have to agree with each other: 2024-06-12 is a Wednesday, day mask 8 is bit 3
// counted from Sunday as bit 0, ten weekly meetings from that day end on 2024-08-14, and the alarm
// at 09:45 is the lead of 15 minutes before the start. Change one and the others must follow.
nlohmann::json SampleEvent() {
    // A weekly meeting on Wednesdays, with an alarm a quarter of an
    // hour before.
    return {{"subject", "Team meeting"},
            {"body", "Agenda:\nPlans"},
            {"start", "2024-06-12T10:00:00"},
            {"end", "2024-06-12T11:00:00"},
            {"reminderSet", 1},
            {"reminder", "2024-06-12T09:45:00"},
            {"categories", "MEETING"},
            {"location", "Room 4"},
            {"isRecurring", 1},
            {"recurrenceType", 2},
            {"interval", 1},
            {"occurrences", 10},
            {"patternEnd", "2024-08-14T11:00:00"},
            {"dayOfWeekMask", 8},
            {"reminderUnit", 1},
            {"reminderLead", 15},
            {"sensitivity", 1}};
}

// The reminder lies between start and due, and complete 0 goes with the status NEEDS ACTION.
nlohmann::json SampleTask() {
    return {{"subject", "Renew the passport"},
            {"body", "Photos first."},
            {"start", "2024-06-01T00:00:00"},
            {"due", "2024-06-30T00:00:00"},
            {"priority", 1},
            {"complete", 0},
            {"status", "NEEDS ACTION"},
            {"reminderSet", 1},
            {"reminder", "2024-06-28T09:00:00"},
            {"sensitivity", 1}};
}

nlohmann::json SampleMemo() { return {{"text", "Pick up the parcel at the post office before 18:00."}}; }

}  // namespace

nlohmann::json SampleRecord(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact:
        return SampleContact();
    case ItemKind::Event:
        return SampleEvent();
    case ItemKind::Task:
        return SampleTask();
    case ItemKind::Memo:
        break;
    }
    return SampleMemo();
}

namespace {

// A row for every model of the configuration, then one for each family
// with no model; the DevInf's Man and Mod mark the models they name.
bool CandidateRows(const PhoneOptions& target, ModelConfiguration& config, Ranking& ranking,
                   std::vector<std::string>& warnings, std::string& error) {
    // Without a configuration path no models are loaded here, and config is left as the caller
    // passed it.
    if (!target.configPath.empty() && !LoadModelConfigurationFile(target.configPath, config, warnings, error))
        return false;
    if (!target.devinfPath.empty()) {
        DevInfCapabilities caps;
        if (!LoadDevInfFile(target.devinfPath, caps, error)) return false;
        // Needed before the rows are built, as NamesModel compares every model with these two.
        ranking.man = caps.man;
        ranking.mod = caps.mod;
    }
    for (const ModelConfiguration::Model& m : config.models) {
        RankRow row;
        row.model = m.name;
        row.family = m.family;
        row.devinfMatch = !target.devinfPath.empty() && NamesModel(m, ranking.man, ranking.mod);
        ranking.rows.push_back(row);
    }
    for (PHONE_MODEL_ family : kFamilies) {
        RankRow row;
        row.family = family;
        ranking.rows.push_back(row);
    }
    return true;
}

// Each record as every trial checks it: completed with its defaults when
// it is valid, and the fields it carries (those a phone that keeps nothing
// would lose).
struct PreparedRecords {
    std::vector<std::size_t> sent;
    std::vector<nlohmann::ordered_json> complete;
    std::vector<bool> valid;
};

// The vectors run parallel to records, one entry for each index. A record that is not valid keeps
// sent 0: CheckRecord reports it as not converted in each trial, but it adds no lost fields and so
// does not move the ranking.
PreparedRecords PrepareRecords(ItemKind kind, const std::vector<nlohmann::json>& records) {
    const nlohmann::ordered_json& nothing = DefaultRecordJson(kind);
    PreparedRecords prepared{std::vector<std::size_t>(records.size(), 0),
                             std::vector<nlohmann::ordered_json>(records.size()),
                             std::vector<bool>(records.size(), false)};
    for (size_t i = 0; i < records.size(); ++i) {
        std::string why;
        prepared.valid[i] = CompleteRecordJson(kind, records[i], JsonChild("", i), prepared.complete[i], why);
        // Compared with a record of defaults as if that had been read back, each member that
        // carries something is reported as a loss, so the number of losses is the number of fields
        // sent.
        if (prepared.valid[i]) prepared.sent[i] = CompareRecords(kind, prepared.complete[i], nothing).size();
    }
    return prepared;
}

// Every record checked on the phone of one row, the questions its
// converters asked logged in the trial.
bool RunTrial(const PhoneOptions& target, ItemKind kind, const std::vector<nlohmann::json>& records,
              const PreparedRecords& prepared, Trial& trial, std::string& error) {
    // Everything but the model, its family, the e-mail setting and what depends on the kind comes
    // from the target, so the trials differ only in the model.
    PhoneOptions options = target;
    options.model = trial.name;
    options.family = FamilyName(trial.family);
    options.orderedEmail = trial.orderedEmail;
    options.needsCapabilities = kind != ItemKind::Memo;
    options.contentType = kind == ItemKind::Contact ? "text/x-vcard" : kind == ItemKind::Memo ? "" : "text/x-vcalendar";
    Phone phone;
    std::vector<std::string> again;  // the configuration's warnings are already in warnings
    PhoneSetupError why;
    if (!phone.Setup(options, again, why)) {
        error = why.message;
        return false;
    }
    // The log points into trial, so the earlier one is put back before the caller moves the trial
    // into its list.
    ModelQueryLog* const before = SetModelQueryLog(&trial.asked);
    for (size_t i = 0; i < records.size(); ++i)
        Add(trial.totals, CheckRecord(phone, kind, records[i], JsonChild("", i)), prepared.sent[i]);
    SetModelQueryLog(before);
    return true;
}

}  // namespace

// On failure ranking may hold rows that are unsorted or have no totals, so use it only when this
// returns true. With no records all totals are zero, and the order is that of the configuration
// with the models the DevInf names first.
bool RankModels(const PhoneOptions& target, ItemKind kind, const std::vector<nlohmann::json>& records, Ranking& ranking,
                std::vector<std::string>& warnings, std::string& error) {
    ranking = Ranking();
    ModelConfiguration config;
    if (!CandidateRows(target, config, ranking, warnings, error)) return false;
    const PreparedRecords prepared = PrepareRecords(kind, records);

    std::vector<Trial> trials;
    for (RankRow& row : ranking.rows) {
        const ModelConfiguration::Model* listed = row.model.empty() ? nullptr : config.FindModel(row.model);
        // A bare family has no configured setting and is tried with 0.
        const std::int32_t ordered = listed ? listed->orderedEmail : 0;
        // The first row always gets a trial, as the list is still empty. Of three models with the
        // same family and e-mail setting, where the third answers one asked question differently,
        // the second takes the first one's totals and the third is tried: two trials for three
        // rows.
        const auto alike = std::find_if(trials.begin(), trials.end(), [&](const Trial& t) {
            return t.family == row.family && t.orderedEmail == ordered && AnswersAlike(config, t, row.model);
        });
        if (alike != trials.end()) {
            row.totals = alike->totals;
            continue;
        }
        Trial trial{row.family, ordered, row.model, {}, {}};
        if (!RunTrial(target, kind, records, prepared, trial, error)) return false;
        row.totals = trial.totals;
        trials.push_back(std::move(trial));
    }
    ranking.trials = trials.size();
    // Stable, so rows that Better finds equal stay in candidate order: models as configured, then
    // families.
    std::stable_sort(ranking.rows.begin(), ranking.rows.end(), Better);
    return true;
}

}  // namespace pimconv
