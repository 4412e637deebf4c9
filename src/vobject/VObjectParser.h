// What the vCard and vCalendar parser objects share: the capability the
// manager hands over, the device profile, the parsed property list of the
// last item and the per-parse state, with Parse and the two tokenizer
// handlers. The parsers differ only in their frame word ("VCARD" or
// "VCALENDAR") and in the converters they carry.
//
// Results: the parse entries, Parse and the writers and readers return 0 for
// success and non-zero for failure, the opposite sense of the entry classes
// (1 done), which translate. Ownership: the parser object owns the
// capability it is given and deletes it; the device profile stays the
// host's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CString.h"
#include "vobject/ParsedProperty.h"

class CContentsCap;
class CDeviceProfile;
class CTakeRecord;
struct VOBJ_PARAM;
struct VOBJ_TOKENIZER;

class CVObjectParser {
public:
    virtual ~CVObjectParser();
    CVObjectParser(const CVObjectParser&) = delete;
    CVObjectParser& operator=(const CVObjectParser&) = delete;

    // Takes ownership of the capability. A different object replaces and
    // deletes the one held; the same pointer again changes nothing.
    void SetCapability(CContentsCap* pCap);
    CContentsCap* GetCapability() const { return m_pCap; }

    // Tokenizes the text under the decode mode of the running parse
    // (GetDecodeMode) into m_listProperty: one property per line of the last
    // item in the text. 0 success, 1 when the tokenizer reported an error.
    int Parse(const CString& strText);

    // The tokenizer's callbacks (user data = this parser object).
    void OnPropertyBegin(const char* pszName, const VOBJ_PARAM* pParams);
    void OnPropertyValue(const char* pBytes, int nLength);
    void OnLineDropped(std::size_t nOffset);

    // What the parse and the reader took, for the caller that asked (see
    // TakeRecord.h); null for none. Set by the parse entries for one call.
    CTakeRecord* m_pTake = nullptr;

    CContentsCap* m_pCap = nullptr;
    std::int32_t m_bBegin = 0;
    std::int32_t m_bEnd = 0;
    CParsedPropertyList m_listProperty;
    CDeviceProfile* m_pProfile = nullptr;

    // Per-parse state: the item-ended flag (set by the END of the frame,
    // cleared by its BEGIN) and the value-stored flag (0 until the current
    // property's value is stored, then 1, or 2 for an empty value).
    std::int32_t m_bItemEnded = 0;
    std::int32_t m_nValueStored = 0;
    // The property after the last of the list holds a name part waiting
    // for its value.
    std::int32_t m_bPending = 0;
    // Inside the item, how deep in items nested in it (an "AGENT:" line's
    // card): their lines are no part of the item's own.
    std::int32_t m_nNested = 0;
    // The last property stored had an empty value: a BEGIN of the frame
    // after it is that property's nested item.
    std::int32_t m_bLastEmpty = 0;

protected:
    // pszFrame: the word of BEGIN and END that frames an item.
    explicit CVObjectParser(const char* pszFrame) : m_pszFrame(pszFrame) {}

private:
    void StoreValue(const char* pBytes, std::size_t nLength);

    const char* m_pszFrame;
    VOBJ_TOKENIZER* m_pTokenizer = nullptr;  // kept from parse to parse
};
