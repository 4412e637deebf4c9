// Drives hostile texts and records through the exported entry class the way
// a host does, for a phone with the full capability of
// config/capability-full.xml, a plain model in no group, a zone without
// daylight time at UTC and a fixed clock. Records are compared as the
// members that differ from a new record (record JSON of pimconv), so that a
// row states the whole record it expects.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "pimconv/DevInfLoader.h"
#include "pimconv/RecordJson.h"
#include "platform/Time.h"
#include "records/ItemRecords.h"
#include "support/PhoneScope.h"
#include "support/Zones.h"

namespace hostile {

using nlohmann::ordered_json;
using pimconv::ItemKind;

// A phone that declares names, a note, telephones, URLs, e-mail and the
// event texts, none with an ENCODING or CHARSET parameter.
inline const char* const kPlainDevInf = R"(<DevInf><CTCap>
<CTType>text/x-vcard</CTType>
<PropName>N</PropName><PropName>FN</PropName><PropName>NOTE</PropName><PropName>ORG</PropName>
<PropName>TEL</PropName><ParamName>CELL</ParamName><ParamName>HOME</ParamName><ParamName>WORK</ParamName>
<ParamName>VOICE</ParamName><ParamName>FAX</ParamName>
<PropName>EMAIL</PropName><ParamName>INTERNET</ParamName>
<PropName>URL</PropName><ParamName>HOME</ParamName><ParamName>WORK</ParamName>
<CTType>text/x-vcalendar</CTType>
<PropName>SUMMARY</PropName><PropName>DESCRIPTION</PropName><PropName>LOCATION</PropName>
<PropName>DTSTART</PropName><PropName>DTEND</PropName><PropName>CATEGORIES</PropName><PropName>DUE</PropName>
</CTCap></DevInf>)";

// The phone, the zone and the clock for one test; all put back after it.
class HostilePhone {
public:
    // The model is in the given groups only. With plainCapability the phone
    // declares the common properties without any encoding or charset, so
    // the writers fall back to plain lines.
    explicit HostilePhone(PHONE_MODEL_ family, std::initializer_list<ModelGroup> groups = {},
                          bool plainCapability = false, const char* model = "Plain")
        : m_phone(testsupport::Phone(family, groups, {}, 0, model)),
          m_zone(testsupport::UtcZone()),
          m_now(1214678400) {  // 2008-06-28 18:40 UTC
        m_manager.SetModelInfo(&m_phone.Model());
        pimconv::DevInfCapabilities caps;
        std::string error;
        const bool loaded =
            plainCapability
                ? pimconv::ParseDevInfText(kPlainDevInf, "plain.xml", caps, error)
                : pimconv::LoadDevInfFile(std::string(PIMCONV_SOURCE_DIR) + "/config/capability-full.xml", caps, error);
        EXPECT_TRUE(loaded) << error;
        if (caps.vcard) m_manager.SetContentsCapablity(caps.vcard.release());
        if (caps.vcalendar) m_manager.SetContentsCapablity(caps.vcalendar.release());
    }
    HostilePhone(const HostilePhone&) = delete;
    HostilePhone& operator=(const HostilePhone&) = delete;

    CSMLParseManager& Manager() { return m_manager; }

private:
    testsupport::PhoneScope m_phone;
    testsupport::ZoneScope m_zone;
    testsupport::NowScope m_now;
    CSMLParseManager m_manager;
};

// The members of a record JSON that differ from a new record's.
inline ordered_json Changed(ItemKind kind, const ordered_json& record) {
    const ordered_json empty = pimconv::DefaultRecordJson(kind);
    ordered_json out = ordered_json::object();
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it.value() != empty[it.key()]) out[it.key()] = it.value();
    return out;
}

template <class R>
std::optional<ordered_json> ParseAs(CSMLParseManager& manager, SYNC_ITEM_TYPE type, const std::string& text) {
    void* item = nullptr;
    if (manager.ParseDataToOutlook(type, CString(text.data(), int(text.size())), &item) != 1 || !item)
        return std::nullopt;
    std::unique_ptr<R> record(static_cast<R*>(item));
    return pimconv::RecordToJson(*record);
}

// The changed members of the record read from the text, or nullopt when the
// entry did not convert it.
inline std::optional<ordered_json> Read(CSMLParseManager& manager, ItemKind kind, const std::string& text) {
    std::optional<ordered_json> record;
    switch (kind) {
    case ItemKind::Contact:
        record = ParseAs<CContactItem>(manager, pimconv::SyncItemType(kind), text);
        break;
    case ItemKind::Event:
        record = ParseAs<CCalendarItem>(manager, pimconv::SyncItemType(kind), text);
        break;
    case ItemKind::Task:
        record = ParseAs<CTaskItem>(manager, pimconv::SyncItemType(kind), text);
        break;
    case ItemKind::Memo:
        record = ParseAs<CMemoItem>(manager, pimconv::SyncItemType(kind), text);
        break;
    }
    if (!record) return std::nullopt;
    return Changed(kind, *record);
}

// The text written for a record given as JSON (members left out keep their
// constructor values); nullopt when the entry did not convert it.
template <class R>
std::optional<std::string> Write(CSMLParseManager& manager, ItemKind kind, const nlohmann::json& members) {
    R record;
    std::string error;
    EXPECT_TRUE(pimconv::RecordFromJson(members, "/", record, error)) << error;
    CPtrArray records;
    records.Add(&record);
    CString out;
    if (manager.LoadDataFromOutlook(pimconv::SyncItemType(kind), records, out) != 1) return std::nullopt;
    return out.str();
}

// Text lines joined with CR LF, as phones send them.
inline std::string Crlf(const std::string& lines) {
    std::string out;
    for (char c : lines) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

inline std::string Repeat(const std::string& piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

inline std::string Card(const std::string& lines) { return Crlf("BEGIN:VCARD\nVERSION:2.1\n" + lines + "END:VCARD\n"); }
inline std::string Event(const std::string& lines) {
    return Crlf("BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\n" + lines + "END:VEVENT\nEND:VCALENDAR\n");
}
inline std::string Todo(const std::string& lines) {
    return Crlf("BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VTODO\n" + lines + "END:VTODO\nEND:VCALENDAR\n");
}

}  // namespace hostile
