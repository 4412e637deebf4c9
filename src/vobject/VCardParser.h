// The vCard parser object, one per manager. It owns the vCard capability the
// manager hands it, parses a phone's vCard text into its property list, and
// carries the contact writers and readers as its operations (defined in
// contact/writer/ and contact/reader/).
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "vobject/VObjectParser.h"

class CContactItem;

class CVCardParser : public CVObjectParser {
public:
    CVCardParser();
    ~CVCardParser() override;

    // Writers (0 written, non-zero failure).
    int ContactToVCard(CContactItem* pItem, CString& strOut);
    int ContactToVCard_HSP(CContactItem* pItem, CString& strOut);
    int ContactToVCard12(CContactItem* pItem, CString& strOut);

    // Parse entries (0 success, non-zero failure). The model-driven entry
    // parses with decode mode '0'; the profile-driven one with the device
    // profile's character and fails without a profile. Defined beside the
    // readers (contact/reader/ContactParseEntry.cpp), which they choose from.
    int ParseToContact(const CString& strText, CContactItem* pItem);
    int ParseToContact12(const CString& strText, CContactItem* pItem);

    // Readers of the parsed property list (0 filled, non-zero failure);
    // defined in contact/reader/.
    int PostParseProcess(CContactItem* pItem);
    int PostParseProcess_HSP(CContactItem* pItem);
    int PostParseProcess12(CContactItem* pItem);
};
