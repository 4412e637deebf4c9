/*
 * Turns a JSON description of phone models into a ModelConfiguration, and answers questions about
 * family names and misspelt model names. Loading reads the file's text, parses it and hands each
 * top-level key to a reader, which checks types strictly and stops at the first error with a
 * message that says where in the document it lies. Everything is collected in a local
 * configuration that replaces the caller's only after all readers have succeeded. Groups that
 * disagree with their defined unions give warnings and do not stop the load. Family names and
 * numbers are converted in both directions through one shared table.
 */
#include "pimconv/ConfigLoader.h"

#include "pimconv/InputFile.h"
#include "pimconv/JsonPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pimconv {
namespace {

using nlohmann::json;

struct FamilyEntry {
    const char* name;
    PHONE_MODEL_ value;
};
// A family that is not listed here cannot be configured, not even by number, since ParseFamily
// checks numbers against this table too. FamilyName would report it as unknown.
const FamilyEntry kFamilies[] = {
    {"PHONE_FAMILY_0", PHONE_FAMILY_0},   {"PHONE_FAMILY_1", PHONE_FAMILY_1}, {"PHONE_FAMILY_2", PHONE_FAMILY_2},
    {"PHONE_FAMILY_3", PHONE_FAMILY_3},   {"PHONE_FAMILY_4", PHONE_FAMILY_4}, {"PHONE_FAMILY_5", PHONE_FAMILY_5},
    {"PHONE_MODEL_HSP", PHONE_MODEL_HSP},
};

// Fills a name list from a JSON array of strings.
bool ReadNameList(const json& value, const std::string& where, std::unordered_set<std::string>& names,
                  std::string& error) {
    // An empty array is accepted and adds no names.
    if (!value.is_array()) {
        error = where + ": expected an array of model names";
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string()) {
            error = JsonChild(where, i) + ": expected a string";
            return false;
        }
        // A name repeated within one list collapses silently in the set, unlike a model listed
        // twice, which is an error.
        names.insert(value[i].get<std::string>());
    }
    return true;
}

// The groups that the model library defines as unions of others; their
// lists are stored on their own and checked against the parts.
struct UnionRule {
    ModelGroup whole;
    std::vector<ModelGroup> parts;
};
// CheckUnions looks at these groups only after all of them are read, so the order of the keys in
// the JSON does not matter.
const UnionRule kUnions[] = {
    {ModelGroup::PhoneticNameModels,
     {ModelGroup::SlotEmailModels, ModelGroup::CellSlotEmailModels, ModelGroup::HomeSlotEmailModels,
      ModelGroup::InternetSlotEmailModels}},
    {ModelGroup::TypedUrlModels,
     {ModelGroup::CellSlotEmailModels, ModelGroup::HomeSlotEmailModels, ModelGroup::InternetSlotEmailModels}},
    {ModelGroup::TaskDateModels, {ModelGroup::TaskLocalDateModels, ModelGroup::TaskMidnightDateModels}},
};

// Compares in both directions: a name missing from the whole and a name found in none of the parts
// both give a warning. With parts {A} and {B}, a whole of {A, B} passes, while {A} or {A, B, C}
// does not. If the groups are left out altogether, both sides are empty and agree.
void CheckUnions(const ModelConfiguration& config, const std::string& name, std::vector<std::string>& warnings) {
    for (const UnionRule& rule : kUnions) {
        std::set<std::string> expected;
        for (ModelGroup part : rule.parts)
            expected.insert(config.groups[size_t(part)].begin(), config.groups[size_t(part)].end());
        const auto& held = config.groups[size_t(rule.whole)];
        std::set<std::string> actual(held.begin(), held.end());
        if (actual != expected) {
            std::string parts;
            for (ModelGroup part : rule.parts) parts += std::string(parts.empty() ? "" : ", ") + ModelGroupKey(part);
            warnings.push_back(name + ": " + JsonChild("/groups", ModelGroupKey(rule.whole)) +
                               ": is not the union of " + parts);
        }
    }
}

// A model's "family": a name such as "PHONE_FAMILY_4" or a number.
bool ReadModelFamily(const json& value, const std::string& path, PHONE_MODEL_& family, std::string& error) {
    // Numbers are turned into text so that 5 and "5" take the same path through ParseFamily and
    // are checked against the same table.
    std::string text;
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number_integer())
        text = std::to_string(value.get<long long>());
    else {
        error = path + ": expected a family name or number";
        return false;
    }
    if (!ParseFamily(text, family)) {
        error = path + ": unknown family \"" + text + "\"";
        return false;
    }
    return true;
}

// A model's "orderedEmail": 0 or 1, or a boolean.
bool ReadOrderedEmail(const json& value, const std::string& path, std::int32_t& orderedEmail, std::string& error) {
    // JSON true and false are not integers to the library, so they need a branch of their own. A
    // number written as 1.0 is a floating-point value and is refused.
    if (value.is_boolean())
        orderedEmail = value.get<bool>() ? 1 : 0;
    else if (value.is_number_integer() && (value.get<long long>() == 0 || value.get<long long>() == 1))
        orderedEmail = std::int32_t(value.get<long long>());
    else {
        error = path + ": expected 0 or 1";
        return false;
    }
    return true;
}

// A model's "devinfNames": the "Man Mod" texts of the DevInfs that name it.
bool ReadDevInfNames(const json& value, const std::string& path, std::vector<std::string>& names, std::string& error) {
    if (!value.is_array()) {
        error = path + ": expected an array of DevInf names (\"Man Mod\")";
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string()) {
            error = JsonChild(path, i) + ": expected a string";
            return false;
        }
        // Order and repeats are kept here, since the target is a vector and not a set.
        names.push_back(value[i].get<std::string>());
    }
    return true;
}

// The keys may come in any order, so the required ones are noted during the loop and checked after
// it. "orderedEmail" and "devinfNames" may be left out; the model then keeps the values it was
// constructed with.
bool ReadModel(const json& value, const std::string& where, ModelConfiguration::Model& model, std::string& error) {
    if (!value.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    bool haveName = false, haveFamily = false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string path = JsonChild(where, it.key());
        if (it.key() == "name") {
            if (!it->is_string()) {
                error = path + ": expected a string";
                return false;
            }
            model.name = it->get<std::string>();
            haveName = true;
        } else if (it.key() == "family") {
            if (!ReadModelFamily(*it, path, model.family, error)) return false;
            haveFamily = true;
        } else if (it.key() == "orderedEmail") {
            if (!ReadOrderedEmail(*it, path, model.orderedEmail, error)) return false;
        } else if (it.key() == "devinfNames") {
            if (!ReadDevInfNames(*it, path, model.devinfNames, error)) return false;
        } else {
            // Refusing unknown keys keeps a misspelt optional key from passing unnoticed as a
            // default value.
            error = path + ": unknown key";
            return false;
        }
    }
    if (!haveName) {
        error = where + ": missing \"name\"";
        return false;
    }
    if (!haveFamily) {
        error = where + ": missing \"family\"";
        return false;
    }
    return true;
}

// "groups" or "predicates": each key a group (or predicate) and the names
// of the models it holds for.
bool ReadNameSets(const json& value, const std::string& path, bool predicates, const std::string& name,
                  ModelConfiguration& config, std::string& error) {
    if (!value.is_object()) {
        error = name + ": " + path + ": expected an object";
        return false;
    }
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        const std::string where = JsonChild(path, entry.key());
        // Points at the set inside config that the key selects, so groups and predicates share the
        // same list reading below.
        std::unordered_set<std::string>* names = nullptr;
        if (predicates) {
            ModelPredicate p = ModelPredicateFromKey(entry.key().c_str());
            // Count is the lookup's answer for a key it does not know. It must be refused before
            // the value is used as an index.
            if (p == ModelPredicate::Count) {
                error = name + ": " + where + ": unknown predicate";
                return false;
            }
            names = &config.predicates[size_t(p)];
        } else {
            ModelGroup g = ModelGroupFromKey(entry.key().c_str());
            if (g == ModelGroup::Count) {
                error = name + ": " + where + ": unknown group";
                return false;
            }
            names = &config.groups[size_t(g)];
        }
        // ReadNameList reports just the place within the JSON; the document's name is put in front
        // here.
        std::string why;
        if (!ReadNameList(*entry, where, *names, why)) {
            error = name + ": " + why;
            return false;
        }
    }
    return true;
}

// "models": the array of models, each name listed once.
bool ReadModels(const json& value, const std::string& name, ModelConfiguration& config, std::string& error) {
    if (!value.is_array()) {
        error = name + ": /models: expected an array";
        return false;
    }
    // A set of the names so far keeps a long catalogue linear.
    std::unordered_set<std::string> seen;
    config.models.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        ModelConfiguration::Model model;
        std::string why;
        if (!ReadModel(value[i], JsonChild("/models", i), model, why)) {
            error = name + ": " + why;
            return false;
        }
        // The comparison is exact, so names that differ in letter case count as two models. The
        // set keeps its own copy, which stays valid when the model is moved into the list below.
        if (!seen.insert(model.name).second) {
            error = name + ": " + JsonChild(JsonChild("/models", i), "name") + ": model \"" + model.name +
                    "\" listed twice";
            return false;
        }
        config.models.push_back(std::move(model));
    }
    return true;
}

}  // namespace

// Tries the exact, case-sensitive name first and then a number. Base 0 accepts decimal,
// hexadecimal with 0x and octal with a leading 0, so "16", "0x10" and "020" mean the same value.
// The number must still equal a table entry; on failure the family argument is left untouched.
bool ParseFamily(const std::string& text, PHONE_MODEL_& family) {
    for (const FamilyEntry& f : kFamilies)
        if (text == f.name) {
            family = f.value;
            return true;
        }
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    // Text without digits leaves end at the start, and text such as "12x" leaves it at the x; both
    // are refused.
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    for (const FamilyEntry& f : kFamilies)
        if (value == f.value) {
            family = f.value;
            return true;
        }
    return false;
}

// Returns string constants, so the result is never null and the caller has nothing to free.
const char* FamilyName(PHONE_MODEL_ family) {
    for (const FamilyEntry& f : kFamilies)
        if (family == f.value) return f.name;
    return "unknown family";
}

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be; hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Letters changed, added or left out to turn a into b.
size_t EditDistance(const std::string& a, const std::string& b) {
    // One row replaces the full table. When round i starts, row[j] is the distance from the first
    // i - 1 letters of a to the first j letters of b; the loop overwrites it from left to right.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is needed as the diagonal of the next column, so it is saved before
            // being overwritten.
            const size_t up = row[j];
            // The three choices are dropping a letter of a, adding one of b, and replacing or
            // keeping the current letter. "cat" to "cut" costs 1 for the replacement, and "cat" to
            // "cart" costs 1 for the added letter.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string SimilarModelName(const ModelConfiguration& config, const std::string& name) {
    // A name that the configuration already uses, as a model or in any group or predicate, is not
    // a misspelling and gets no suggestion.
    if (name.empty() || config.FindModel(name)) return "";
    for (const auto& names : config.groups)
        if (names.count(name)) return "";
    for (const auto& names : config.predicates)
        if (names.count(name)) return "";
    const std::string lower = Lower(name);
    // Two edits in a name of a few letters would make any name near.
    size_t best = name.size() >= 6 ? 3 : name.size() >= 3 ? 2 : 1;
    // The starting value of best is an exclusive limit: names of six or more bytes allow two
    // edits, three to five allow one, and shorter ones match only when nothing but letter case
    // differs.
    std::string found;
    for (const ModelConfiguration::Model& m : config.models) {
        const std::string other = Lower(m.name);
        if (other == lower) return m.name;
        // The distance is at least the difference in length, so a pair whose lengths differ by
        // best or more cannot win, and the costlier comparison is skipped. For a six-letter name,
        // a nine-letter model is passed over this way.
        const size_t d = std::max(other.size(), lower.size()) - std::min(other.size(), lower.size()) < best
                             ? EditDistance(lower, other)
                             : best;
        // The strict comparison keeps the earliest model among equally near ones, and each hit
        // tightens the limit for the rest.
        if (d < best) {
            best = d;
            found = m.name;
        }
    }
    return found;
}

// Each top-level key is optional, so an empty object gives an empty configuration. On failure out
// keeps its former contents. Warnings are appended to whatever the caller's list already holds.
bool ParseModelConfigurationJson(const std::string& text, const std::string& name, ModelConfiguration& out,
                                 std::vector<std::string>& warnings, std::string& error) {
    json doc;
    if (!ParseJsonText(text, name, doc, error)) return false;
    if (!doc.is_object()) {
        error = name + ": /: expected an object";
        return false;
    }
    ModelConfiguration config;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string path = JsonChild("", it.key());
        if (it.key() == "predicates" || it.key() == "groups") {
            if (!ReadNameSets(*it, path, it.key() == "predicates", name, config, error)) return false;
        } else if (it.key() == "models") {
            if (!ReadModels(*it, name, config, error)) return false;
        } else {
            error = name + ": " + path + ": unknown key";
            return false;
        }
    }
    CheckUnions(config, name, warnings);
    out = std::move(config);
    return true;
}

// The path also serves as the document name, so messages from the parser begin with the file they
// concern.
bool LoadModelConfigurationFile(const std::string& path, ModelConfiguration& out, std::vector<std::string>& warnings,
                                std::string& error) {
    std::string text;
    if (!ReadSettingsFile(path, text, error)) return false;
    return ParseModelConfigurationJson(text, path, out, warnings, error);
}

}  // namespace pimconv
