// Small classes of the interface shared with the host and the item store
// library. None of them takes part in a conversion; this library defines
// only their layout and copying. The filter classes' FilterApply is
// implemented by the item store library, which links against this one.
// Copies are deep: a list owns the elements it holds and deletes them.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Collections.h"

struct DB_ITEM_INFO_;

// An e-mail folder record of the host.
class EMailFolder {
public:
    EMailFolder() = default;
    EMailFolder(const EMailFolder&) = default;
    EMailFolder& operator=(const EMailFolder&) = default;
    ~EMailFolder() = default;

    // Back to the defaults: empty texts, zero numbers.
    void Init();

    CString m_strText1;
    std::int32_t m_nNumber1 = 0;
    CString m_strText2;
    std::int32_t m_nNumber2 = 0;
    CString m_strText3;
};

// A list of e-mail folders that owns its elements.
class EMailFolderList : public CTypedPtrList<CPtrList, EMailFolder*> {
public:
    EMailFolderList() : CTypedPtrList<CPtrList, EMailFolder*>(10) {}
    ~EMailFolderList() override;
};

// Base of the host's synchronisation items. Only the eight texts and the
// one counter are initialised; the other members are the host's.
class CSyncItemA : public CObject {
public:
    CSyncItemA();
    ~CSyncItemA() override;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

    CString m_strText[8];
    std::int32_t m_nHost1;
    std::int32_t m_nHost2;
    std::int32_t m_nCounter = 0;
    std::int32_t m_nHost3;
};

// Item filters: the item store library decides what passes.
class CContactFilter {
public:
    CContactFilter() = default;
    CContactFilter(const CContactFilter&) = default;
    CContactFilter& operator=(const CContactFilter&) = default;
    virtual ~CContactFilter() = default;
    virtual int FilterApply(const DB_ITEM_INFO_* pInfo, void* pItem);
};

class CCalendarFilter {
public:
    CCalendarFilter() = default;
    CCalendarFilter(const CCalendarFilter&) = default;
    CCalendarFilter& operator=(const CCalendarFilter&) = default;
    virtual ~CCalendarFilter() = default;
    virtual int FilterApply(const DB_ITEM_INFO_* pInfo, void* pItem);

    std::int32_t m_nValue[3] = {};
};

class CTaskFilter {
public:
    CTaskFilter() = default;
    CTaskFilter(const CTaskFilter&) = default;
    CTaskFilter& operator=(const CTaskFilter&) = default;
    virtual ~CTaskFilter() = default;
    virtual int FilterApply(const DB_ITEM_INFO_* pInfo, void* pItem);

    std::int32_t m_nValue[4] = {};
};

class CMemoFilter {
public:
    CMemoFilter() = default;
    CMemoFilter(const CMemoFilter&) = default;
    CMemoFilter& operator=(const CMemoFilter&) = default;
    virtual ~CMemoFilter() = default;
    virtual int FilterApply(const DB_ITEM_INFO_* pInfo, void* pItem);
};

class CEMailFilter {
public:
    CEMailFilter() = default;
    CEMailFilter(const CEMailFilter&) = default;
    CEMailFilter& operator=(const CEMailFilter&) = default;
    virtual ~CEMailFilter() = default;
    virtual int FilterApply(const DB_ITEM_INFO_* pInfo, void* pItem);

    std::int32_t m_nValue[9] = {};
};
