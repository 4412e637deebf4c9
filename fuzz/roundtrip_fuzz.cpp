// Round trip of a phone text: it is parsed into a record, the record is
// written back for the same phone (full capability), the written text is
// parsed again, and that record is written and parsed once more. The target
// fails when a written text does not parse, or when the third record lacks
// a member the second one had.
//
// The first trip is allowed to lose members: it brings the record to what
// the phone's own layout carries, and the writers leave out by design what a
// family or model does not take (a category the family has no word for, the
// description of an anniversary, weekdays of a W1 model, a field the layout
// has no line for). From then on the phone's text must carry everything its
// reader took from it.
//
// The setting comes from a hash of the input (TextSelector.h). Its byte 0:
// the family and the item type (contact, event or task); byte 1: the model
// name (low four bits) and the ordered e-mail setting (bit 4). The whole
// input is the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSetup.h"
#include "TextSelector.h"
#include "pimconv/RecordJson.h"

namespace {

using pimconv::ItemKind;

struct Kind {
    ItemKind kind;
    SYNC_ITEM_TYPE type;
};
const Kind kKinds[] = {
    {ItemKind::Contact, SYNC_ITEM_CONTACT}, {ItemKind::Event, SYNC_ITEM_CALENDAR}, {ItemKind::Task, SYNC_ITEM_TASK}};

// The item store's own members never travel.
bool StoreOnly(const std::string& key) { return key == "itemKey" || key == "itemTime" || key.rfind("store", 0) == 0; }

template <class R>
nlohmann::ordered_json Parse(CSMLParseManager& manager, SYNC_ITEM_TYPE type, const CString& text, bool& ok) {
    void* item = nullptr;
    ok = manager.ParseDataToOutlook(type, text, &item) == 1 && item;
    if (!ok) return {};
    R* record = static_cast<R*>(item);
    nlohmann::ordered_json json = pimconv::RecordToJson(*record);
    delete record;
    return json;
}

// Losses the phone's layout makes on every trip, not only the first. A task
// of a DescriptionSwapModels model travels with its summary as DESCRIPTION,
// which the reader takes as the body; the body itself is written only when
// the model's tasks carry DESCRIPTION, so without ISTaskHaveDesc the body
// read back on one trip is gone on the next. A task on family 4 (but for the
// extended-card models) travels the same way: its summary as DESCRIPTION and
// no body at all. The reader makes every
// event of a platform model (IsTarn3OfQuillBased, IsTarn25OfQuillBased) an
// appointment, so an anniversary whose summary went out as DESCRIPTION comes
// back with it as the body, which the next trip, again an anniversary for
// the writer, does not write. The same happens on family 4 for the
// extended-card models, whose reader does not undo the writer's renaming.
// A fax number that finds the business fax taken goes to the other fax,
// which only the extended-card layout of family 4 writes; on the other
// layouts a third fax read on one trip is gone on the next (the reader used
// to overwrite it on the first trip instead).
struct KnownLoss {
    ItemKind kind;
    const char* member;  // null: every recurrence member; "name*": every member starting with name
    bool (*holds)(const CConfigA& config, const nlohmann::ordered_json& record);
};

bool IsRecurrenceMember(const std::string& key) {
    return key == "isRecurring" || key == "recurrenceType" || key == "interval" || key == "occurrences" ||
           key == "patternEnd" || key == "dayOfWeekMask" || key == "instance" || key == "monthOfYear" ||
           key == "dayOfMonth";
}

const KnownLoss kKnownLosses[] = {
    {ItemKind::Task, "body",
     [](const CConfigA& c, const nlohmann::ordered_json&) {
         return IsInModelGroup(ModelGroup::DescriptionSwapModels, c.m_strModelName) &&
                !CConfigA::ISTaskHaveDesc(c.m_nPhoneModel, c.m_strModelName);
     }},
    {ItemKind::Task, "body",
     [](const CConfigA& c, const nlohmann::ordered_json&) {
         return c.m_nPhoneModel == PHONE_FAMILY_4 && !IsInModelGroup(ModelGroup::ExtendedCardModels, c.m_strModelName);
     }},
    {ItemKind::Contact, "otherFax",
     [](const CConfigA& c, const nlohmann::ordered_json&) {
         return !(c.m_nPhoneModel == PHONE_FAMILY_4 &&
                  IsInModelGroup(ModelGroup::ExtendedCardModels, c.m_strModelName));
     }},
    {ItemKind::Event, "body",
     [](const CConfigA& c, const nlohmann::ordered_json&) {
         return CConfigA::IsTarn3OfQuillBased(c.m_nPhoneModel, c.m_strModelName) ||
                CConfigA::IsTarn25OfQuillBased(c.m_nPhoneModel, c.m_strModelName) ||
                (c.m_nPhoneModel == PHONE_FAMILY_4 && IsInModelGroup(ModelGroup::ExtendedCardModels, c.m_strModelName));
     }},
};

bool KnownLossOf(ItemKind kind, const std::string& member, const CConfigA& config,
                 const nlohmann::ordered_json& record) {
    for (const KnownLoss& loss : kKnownLosses) {
        if (loss.kind != kind || !loss.holds(config, record)) continue;
        if (!loss.member) {
            if (IsRecurrenceMember(member)) return true;
            continue;
        }
        const std::string wanted = loss.member;
        if (wanted.back() == '*' ? member.rfind(wanted.substr(0, wanted.size() - 1), 0) == 0 : member == wanted)
            return true;
    }
    return false;
}

// The record as JSON written for the phone; false when the writer did not
// convert it. A written text that does not parse ends the run.
template <class R>
bool Trip(CSMLParseManager& manager, const Kind& kind, const nlohmann::ordered_json& in, nlohmann::ordered_json& out,
          CString& written) {
    R record;
    std::string error;
    if (!pimconv::RecordFromJson(in, "/", record, error)) {
        std::fprintf(stderr, "record JSON does not read back: %s\n", error.c_str());
        std::abort();
    }
    CPtrArray records;
    records.Add(&record);
    if (manager.LoadDataFromOutlook(kind.type, records, written) != 1) return false;
    bool ok = false;
    out = Parse<R>(manager, kind.type, written, ok);
    if (!ok) {
        std::fprintf(stderr, "written text does not parse:\n%s\n", written.str().c_str());
        std::abort();
    }
    return true;
}

template <class R>
void RoundTrip(CSMLParseManager& manager, const CConfigA& config, const Kind& kind, const CString& text) {
    bool ok = false;
    const nlohmann::ordered_json first = Parse<R>(manager, kind.type, text, ok);
    if (!ok) return;
    nlohmann::ordered_json second, third;
    CString written, rewritten;
    if (!Trip<R>(manager, kind, first, second, written)) return;
    if (!Trip<R>(manager, kind, second, third, rewritten)) {
        std::fprintf(stderr, "a record read from the phone's own text is not written:\n%s\n", written.str().c_str());
        std::abort();
    }
    const nlohmann::ordered_json empty = pimconv::DefaultRecordJson(kind.kind);
    for (auto it = second.begin(); it != second.end(); ++it) {
        if (StoreOnly(it.key()) || it.value() == empty[it.key()]) continue;
        if (third[it.key()] == empty[it.key()] && !KnownLossOf(kind.kind, it.key(), config, second)) {
            std::fprintf(stderr, "family 0x%X model %s: member %s lost: %s\nwritten text:\n%s\nwritten again:\n%s\n",
                         unsigned(config.m_nPhoneModel), config.m_strModelName.str().c_str(), it.key().c_str(),
                         it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
                         written.str().c_str(), rewritten.str().c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsetup::InstallModelConfiguration();
    const fuzzsetup::TextSelector pick = fuzzsetup::SelectorOf(data, size);
    const Kind& kind = kKinds[pick[0] % 3];
    const PHONE_MODEL_ family = fuzzsetup::kFamilies[(pick[0] / 3) % fuzzsetup::kFamilyCount];
    CConfigA config(family, fuzzsetup::ModelName(pick[1] & 15), (pick[1] >> 4) & 1);
    CSMLParseManager manager;
    manager.SetModelInfo(&config);
    fuzzsetup::GiveFullCapabilities(manager);
    const CString text(reinterpret_cast<const char*>(data), int(size));
    switch (kind.kind) {
    case ItemKind::Contact:
        RoundTrip<CContactItem>(manager, config, kind, text);
        break;
    case ItemKind::Event:
        RoundTrip<CCalendarItem>(manager, config, kind, text);
        break;
    case ItemKind::Task:
        RoundTrip<CTaskItem>(manager, config, kind, text);
        break;
    default:
        break;
    }
    SetCurrentModel(nullptr);
    return 0;
}
