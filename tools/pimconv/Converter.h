// One phone for a front end other than the command line (the Python
// module): set up from the same options as the tool's phone
// plus its own zone and clock, then phone text to records, records to
// text and the check report, all through the core the commands use. Plain
// C++: no type of any binding appears here.
//
// Threads: conversions go inside a ConverterScope, which makes one
// converter's state (model, configuration, zone, clock) current for the
// calling thread only, so converters on different threads convert at once.
// One converter is used by one thread at a time: its scope holds the
// converter's own lock, so a second thread that uses it waits rather than
// corrupts it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "manager/PhoneScope.h"
#include "pimconv/InputFile.h"
#include "pimconv/LossReport.h"
#include "pimconv/Phone.h"
#include "pimconv/PhoneTextItems.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"
#include "platform/Time.h"

namespace pimconv {

struct ConverterOptions {
    PhoneOptions phone;  // needsCapabilities and contentType are the converter's, per kind
    std::string tz;      // tzdata name; empty: the system zone
    std::string now;     // fixed clock, local YYYY-MM-DDTHH:MM:SS; empty: the system clock
    std::uint64_t maxItemBytes = std::uint64_t(64) << 20;
};

// A fixed clock as --now takes it (local time YYYY-MM-DDTHH:MM:SS in the
// current zone) to seconds since 1970 UTC; false when it is not one.
bool ParseFixedNow(const std::string& text, __time64_t& utcSeconds);

// A phone's own zone (a tzdata name) and fixed clock, as --tz and --now
// give them to the tool: the zone takes the rules of the year it is, of the
// fixed "now" or of the real one as it goes on; the fixed "now" is read as
// local time in the zone.
class ZoneClock {
public:
    // Empty texts: the process's zone and clock. false with the error as
    // the tool words it (option "tz" or "now").
    bool Setup(const std::string& tz, const std::string& now, PhoneSetupError& error);

    // The zone and clock a phone's conversions take now (see PhoneSettings).
    std::optional<TIME_ZONE_INFORMATION> Zone();
    std::optional<__time64_t> Now() const { return m_now; }

private:
    // The zone of tz by the rules of the year of the UTC instant, resolved
    // when not yet; false when tzdata has no such zone.
    bool ZoneFor(__time64_t utc);

    std::string m_tz;
    std::optional<TIME_ZONE_INFORMATION> m_zone;  // of tz; empty: the process's
    int m_zoneYear = 0;
    std::optional<__time64_t> m_now;
};

class Converter {
public:
    Converter() = default;
    // Waits for a scope of the converter on another thread to end.
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // false with the error as the tool words it (option "tz" or "now" for
    // the clock); the warnings are worth showing but do not stop.
    bool Setup(const ConverterOptions& options, std::vector<std::string>& warnings, PhoneSetupError& error);

    // Whether the phone converts items of a kind: false with the tool's
    // error when its capabilities declare nothing for them.
    bool Ready(ItemKind kind, PhoneSetupError& error) const;

    const ConverterOptions& Options() const { return m_options; }
    PHONE_MODEL_ Family() const { return m_phone.Config().m_nPhoneModel; }
    const std::string& Model() const { return m_options.phone.model; }
    Phone& PhoneOf() { return m_phone; }
    // The same phone with the full capability, to tell why a field does
    // not arrive; null when there is none to ask (a profile, memos).
    Phone* FullCapability(ItemKind kind);

    // One record (a JSON value of the record JSON) to the phone's text,
    // appended to out as export writes it (a memo followed by a line end).
    // false with "PATH: reason" (record not valid) or "not converted".
    bool Write(ItemKind kind, const nlohmann::json& record, const std::string& path, std::string& out,
               std::string& error, bool& recordInvalid);
    // The same for a record given as its JSON text, read as export reads
    // its records: straight into the record, a record of another shape
    // through the JSON tree (so that the reason is export's).
    bool WriteJsonText(ItemKind kind, std::string_view recordJson, const std::string& path, std::string& out,
                       std::string& error, bool& recordInvalid);
    // What the phone would not receive of a record: one item of check's
    // report (see LossJson). A record that is not valid gives false with
    // "PATH: reason", as check stops at it.
    bool Check(ItemKind kind, const nlohmann::json& record, const std::string& path, size_t index, ItemLoss& item,
               std::string& error);

private:
    friend class ConverterScope;

    std::mutex m_mutex;  // held by the converter's scope
    ConverterOptions m_options;
    ZoneClock m_clock;
    Phone m_phone;
    std::unique_ptr<Phone> m_full[4];
    bool m_fullTried[4] = {};
};

// Makes a converter's model, configuration, zone and clock current for the
// conversions of the calling thread in its lifetime, and puts back what the
// thread had at its end; other threads and the process-wide settings are
// left alone. A converter without tz reads the process's zone (TZ or the
// platform's fixed zone) as it is at each call. It holds the converter's
// lock: one scope of a converter at a time, and none opened again on a
// thread that already holds one of the same converter.
class ConverterScope {
public:
    explicit ConverterScope(Converter& converter);
    ConverterScope(const ConverterScope&) = delete;
    ConverterScope& operator=(const ConverterScope&) = delete;

private:
    std::unique_lock<std::mutex> m_lock;
    std::optional<CPhoneScope> m_scope;
};

// A record read from a phone text, of its kind's class.
using RecordPointer = std::variant<std::unique_ptr<CContactItem>, std::unique_ptr<CCalendarItem>,
                                   std::unique_ptr<CTaskItem>, std::unique_ptr<CMemoItem>>;

// The items of a phone text read one at a time for a converter, as import
// reads them: memory bounded by the largest item.
class ConverterReader {
public:
    struct Item {
        size_t index = 0;
        std::uint64_t line = 1;  // of its first line in the input
        std::string firstLine;
        std::uint64_t size = 0;  // bytes of its text
        bool tooLarge = false;
        bool converted = false;
        std::string error;     // not converted: "NAME: item 3 (line 41, BEGIN:VCARD): not converted"
        std::string reason;    // the same without the place: "not converted", "too large (...)"
        RecordPointer record;  // converted: the record
        // With report: the rows of import's report up to this item (text
        // outside items before it, its lines whose value did not arrive, or
        // the item itself when not read), lines of the input.
        std::vector<ReadLoss> losses;
    };

    // Reads from an opened input; with report the read losses are found too.
    ConverterReader(Converter& converter, ItemKind kind, InputFile& input, bool report);

    // The next item, inside a ConverterScope of the converter; false at the end.
    bool Next(Item& item);
    // After the last item: the notes of the tool's end of a text (skipped
    // components, input not read whole, no item of the kind), and false with
    // the line when the input could not be read.
    // With report, the rows of the text after the last item are added to
    // losses.
    bool Finish(std::vector<std::string>& notes, std::string& error, std::vector<ReadLoss>* losses = nullptr);

private:
    Converter& m_converter;
    ItemKind m_kind;
    bool m_report;
    PhoneTextItems m_items;
    PhoneTextItems::Item m_item;
    CTakeRecord m_take;
    size_t m_next = 0;
};

// The record JSON of a record read: the same tree RecordToJson gives.
nlohmann::ordered_json RecordJsonOf(const RecordPointer& record);

}  // namespace pimconv
