// models: the configuration's models with what holds for each, and with
// --rank every model tried for a phone, best first.
#include <iostream>

#include "pimconv/ConfigLoader.h"
#include "pimconv/InputFile.h"
#include "pimconv/LossReport.h"
#include "pimconv/ModelRanking.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

namespace {

using nlohmann::ordered_json;

// The separator goes in front of a part only once out holds text, so {"a", "b"} with ", " gives
// "a, b" and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// Columns padded to their widest cell, two blanks apart.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
    // One width per column, grown to the longest row seen, so rows may differ in their number of
    // cells.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Utf8Length(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        // The line is put together on its own before it joins out, because blanks left at its end
        // by an empty last cell, as in the ranking's rows the DevInf does not name, are cut off
        // first.
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // The width is the largest Utf8Length of the column, so the unsigned subtraction
            // cannot wrap and at least two blanks follow. In a column 6 wide, a cell of length 4
            // gets 6 + 2 - 4 = 4 blanks. The last cell of a row gets none.
            if (c + 1 < row.size()) line += std::string(widths[c] + 2 - Utf8Length(row[c]), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

// An empty path counts as success and leaves config as the caller made it. Warnings are printed
// whether or not the load succeeded, and before the error, so a failed load still shows what led
// up to it.
bool LoadConfiguration(const std::string& path, ModelConfiguration& config) {
    std::vector<std::string> warnings;
    std::string error;
    if (path.empty()) return true;  // no models to show
    const bool ok = LoadModelConfigurationFile(path, config, warnings, error);
    for (const std::string& w : warnings) std::cerr << "pimconv: warning: " << w << "\n";
    if (!ok) std::cerr << "pimconv: " << error << "\n";
    return ok;
}

// The filters: a family, and a group or predicate key.
bool Selected(const ModelListing& l, const ModelsOptions& o, PHONE_MODEL_ family) {
    // The family argument counts only when --family was given; otherwise it holds ListCommand's
    // placeholder and must not be compared.
    if (!o.family.empty() && l.model.family != family) return false;
    if (o.group.empty()) return true;
    return std::find(l.groups.begin(), l.groups.end(), o.group) != l.groups.end() ||
           std::find(l.predicates.begin(), l.predicates.end(), o.group) != l.predicates.end();
}

// The configuration and both filters are checked before the first write to out, so a usage error
// leaves the output empty.
int ListCommand(const ModelsOptions& o, const std::string& configPath, std::ostream& out) {
    ModelConfiguration config;
    if (!LoadConfiguration(configPath, config)) return kExitUsage;
    // A placeholder until ParseFamily fills it; Selected ignores it while o.family is empty.
    PHONE_MODEL_ family = PHONE_FAMILY_0;
    if (!o.family.empty() && !ParseFamily(o.family, family)) {
        std::cerr << "pimconv: --family: unknown family \"" << o.family
                  << "\" (PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP or a number such as 0x50004)\n";
        return kExitUsage;
    }
    // One key serves two enumerations, and each lookup answers Count for a key it does not know.
    // The key is refused only when both do, so a group key passes although it is no predicate.
    if (!o.group.empty() && ModelGroupFromKey(o.group.c_str()) == ModelGroup::Count &&
        ModelPredicateFromKey(o.group.c_str()) == ModelPredicate::Count) {
        std::cerr << "pimconv: --group: \"" << o.group
                  << "\" is neither a group nor a predicate (see config/README.md)\n";
        return kExitUsage;
    }
    // Selected reads a listing before it is moved into shown, and the emptied one is not used
    // again. The order of ListModels is kept.
    std::vector<ModelListing> shown;
    for (ModelListing& l : ListModels(config))
        if (Selected(l, o, family)) shown.push_back(std::move(l));
    // The JSON form comes before the "no models" message: with nothing selected it is still a
    // whole document, with "models" an empty array.
    if (o.json) {
        ordered_json list = ordered_json::array();
        for (const ModelListing& l : shown) list.push_back(ModelListingJson(l));
        ordered_json doc;
        doc["configuration"] = configPath;
        doc["models"] = std::move(list);
        // With the replace handler, bytes that are not valid UTF-8 come out as replacement
        // characters; the default handler would throw in the middle of the command.
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return kExitOk;
    }
    std::vector<std::vector<std::string>> rows{
        {"MODEL", "FAMILY", "ORDERED E-MAIL", "GROUPS AND PREDICATES", "DEVINF NAMES"}};
    for (const ModelListing& l : shown) {
        // Groups and predicates share one cell, groups first, just as --group accepts either kind
        // of key.
        std::vector<std::string> holds = l.groups;
        holds.insert(holds.end(), l.predicates.begin(), l.predicates.end());
        std::vector<std::string> quoted;
        // The quotes show where a name starts and ends, since the names are joined with commas and
        // may hold blanks themselves.
        for (const std::string& n : l.model.devinfNames) quoted.push_back("\"" + n + "\"");
        rows.push_back({l.model.name, FamilyName(l.model.family), std::to_string(l.model.orderedEmail),
                        holds.empty() ? "-" : Joined(holds, ", "), quoted.empty() ? "-" : Joined(quoted, ", ")});
    }
    // Finding no model is an answer and not an error, so the status stays kExitOk. The words "of
    // that kind" appear only when a filter was given.
    if (shown.empty())
        out << "no models" << (o.family.empty() && o.group.empty() ? "" : " of that kind") << " in "
            << (configPath.empty() ? "an empty configuration" : configPath) << "\n";
    else
        out << Table(rows);
    return kExitOk;
}

// How a row's phone is given to the other commands.
std::string PhoneArguments(const RankRow& row) {
    // A row without a model name stands for its family alone, so it is given by family. A row for
    // the model Demo-F4 gives "--to-model Demo-F4".
    return row.model.empty() ? std::string("--to-family ") + FamilyName(row.family) : "--to-model " + row.model;
}

// The records to rank the models on, from the input file; false with the
// message written when the file cannot be read.
bool ReadRankRecords(const RunOptions& run, ItemKind kind, std::vector<nlohmann::json>& records,
                     std::string& recordsName) {
    std::string error;
    InputFile file;
    if (!file.Open(run.input, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return false;
    }
    recordsName = file.Name();
    RecordInput input(file, run.jsonl, run.maxItemBytes);
    nlohmann::json record;
    std::string path;
    while (input.Next(kind, record, path, error)) records.push_back(std::move(record));
    // Next returns false at the end of the input as well as on an error, and only the error text
    // tells them apart. After an error, records may hold those read before it, so the caller must
    // not rank on them.
    if (!error.empty()) {
        std::cerr << "pimconv: " << error << "\n";
        return false;
    }
    return true;
}

// Every total is written under a key of its own, where the table adds some together. The rank is
// the row's place in ranking.rows, so the rows must arrive already sorted.
void WriteRankingJson(const ModelsOptions& o, const std::string& configPath, const std::string& recordsName,
                      const Ranking& ranking, std::ostream& out) {
    ordered_json list = ordered_json::array();
    std::size_t rank = 0;
    for (const RankRow& row : ranking.rows) {
        const RankTotals& t = row.totals;
        ordered_json j;
        j["rank"] = ++rank;
        // A default-made ordered_json is null, so a family row has "model": null and not an empty
        // string.
        j["model"] = row.model.empty() ? ordered_json() : ordered_json(row.model);
        j["family"] = FamilyName(row.family);
        j["devinfMatch"] = row.devinfMatch;
        j["phone"] = PhoneArguments(row);
        j["items"] = t.items;
        j["notConverted"] = t.notConverted;
        j["fieldsSent"] = t.sent;
        j["fieldsReceived"] = t.received;
        j["fieldsNotReceived"] = t.notReceived;
        j["fieldsNotReadBack"] = t.notReadBack;
        j["fieldsCut"] = t.cut;
        j["fieldsCutByPhone"] = t.cutByPhone;
        j["fieldsChanged"] = t.changed;
        list.push_back(std::move(j));
    }
    ordered_json doc;
    doc["configuration"] = configPath;
    doc["records"] = recordsName;
    // The maker and model names are written only when a DevInf was given; with a profile the key
    // is left out.
    if (!o.to.devinfPath.empty()) doc["devinf"] = {{"man", ranking.man}, {"mod", ranking.mod}};
    doc["ranking"] = std::move(list);
    out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

void WriteRankingTable(const ModelsOptions& o, ItemKind kind, bool sample, std::size_t recordCount,
                       const std::string& recordsName, const Ranking& ranking, std::ostream& out) {
    if (!o.to.devinfPath.empty())
        out << o.to.devinfPath << ": Man \"" << ranking.man << "\", Mod \"" << ranking.mod << "\"\n";
    out << (sample ? "records: a sample " + std::string(ItemKindName(kind)) + " with every member set"
                   : "records: " + std::to_string(recordCount) + " of " + recordsName)
        << "\n";
    std::vector<std::vector<std::string>> rows{
        {"RANK", "MODEL", "FAMILY", "RECEIVED", "NOT RECEIVED", "CUT", "CHANGED", "NOT CONVERTED", ""}};
    std::size_t rank = 0;
    const RankRow* named = nullptr;
    for (const RankRow& row : ranking.rows) {
        const RankTotals& t = row.totals;
        // Only the first row the DevInf names is kept for the closing line, though each such row
        // is marked in the table. The pointer stays valid because ranking is const here.
        if (row.devinfMatch && !named) named = &row;
        // Two columns are sums: with 3 fields not received and 1 not read back, NOT RECEIVED shows
        // 4, and CUT adds the writer's cuts to the phone's in the same way.
        rows.push_back({std::to_string(++rank), row.model.empty() ? "-" : row.model, FamilyName(row.family),
                        std::to_string(t.received), std::to_string(t.notReceived + t.notReadBack),
                        std::to_string(t.cut + t.cutByPhone), std::to_string(t.changed), std::to_string(t.notConverted),
                        row.devinfMatch ? "named by the DevInf" : ""});
    }
    out << Table(rows);
    // The number sent is taken from the first row and stands for the whole table; it is 0 when
    // there are no rows, as front() needs one.
    out << "fields: RECEIVED whole, NOT RECEIVED (or not read back), CUT (by the writer or the phone), CHANGED, of "
        << (ranking.rows.empty() ? 0 : ranking.rows.front().totals.sent) << " sent; a model \"-\" is the family"
        << " with no group or predicate\n";
    if (!ranking.rows.empty()) out << "best: " << PhoneArguments(ranking.rows.front()) << "\n";
    // Left out when the best row is the named one, which would repeat the line above. A set named
    // means rows is not empty, so front() is valid here.
    if (named && named != &ranking.rows.front()) out << "named by the DevInf: " << PhoneArguments(*named) << "\n";
}

// Takes the options by plain reference because it fills in the default type and the configuration
// path. They belong to RunModels, which has its own copy.
int RankCommand(ModelsOptions& o, const std::string& configPath, std::ostream& out) {
    ItemKind kind;
    std::string error;
    if (o.run.type.empty()) o.run.type = "contact";
    // ParseKind runs first, and a bad type ends the test before the clock is touched. Either one
    // leaves its message in error.
    if (!ParseKind(o.run, kind, error) || !ApplyClock(o.run, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    if (o.to.devinfPath.empty() && o.to.profilePath.empty()) {
        std::cerr << "pimconv: --rank: needs the phone: --to-devinf FILE or --to-profile FILE\n";
        return kExitUsage;
    }
    std::vector<nlohmann::json> records;
    // No input means one made-up record instead of a file. RunModels relies on the same emptiness
    // to tell that no records were given.
    const bool sample = o.run.input.empty();
    std::string recordsName = "sample";  // the records' file as messages name it
    if (sample)
        records.push_back(SampleRecord(kind));
    else if (!ReadRankRecords(o.run, kind, records, recordsName))
        return kExitUsage;
    // RankModels gets its phone options from o.to, so the path already resolved by RunModels has
    // to be stored there first.
    o.to.configPath = configPath;
    Ranking ranking;
    std::vector<std::string> warnings;
    const bool ok = RankModels(o.to, kind, records, ranking, warnings, error);
    for (const std::string& w : warnings) std::cerr << "pimconv: warning: " << w << "\n";
    if (!ok) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    if (o.json)
        WriteRankingJson(o, configPath, recordsName, ranking, out);
    else
        WriteRankingTable(o, kind, sample, records.size(), recordsName, ranking, out);
    return kExitOk;
}

}  // namespace

// The options come by value, so RankCommand may change them. The configuration path is resolved
// once here and used by both forms of the command.
int RunModels(ModelsOptions o, std::ostream& out) {
    const std::string configPath = ConfigurationToUse(o.config, "", o.run.verbose);
    if (o.rank) return RankCommand(o, configPath, out);
    // The plain listing uses neither a phone nor records, so these options are refused rather than
    // dropped without a word.
    if (!o.to.devinfPath.empty() || !o.to.profilePath.empty() || !o.run.input.empty()) {
        std::cerr << "pimconv: models: --to-devinf, --to-profile and records go with --rank\n";
        return kExitUsage;
    }
    return ListCommand(o, configPath, out);
}

}  // namespace pimconv
