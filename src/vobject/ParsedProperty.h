// One parsed property line: entry 0 names the property, then the parameters
// in text order; the value components split at unescaped ';'. The list holds
// the properties of the last parsed item in text order.
//
// The parser object keeps its list from item to item: the properties, their
// entries and the text they hold are reused by the next parse instead of
// being allocated again. A value is kept whole and split only when a reader
// asks for a component, so a value of many empty components costs its text
// alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/Collections.h"

// The texts of an entry are views into the name and parameter part its
// property holds, valid until the property is filled again.
struct PARAM_ENTRY {
    std::string_view m_strName;   // empty for entry 0 and for a bare parameter
    std::string_view m_strValue;  // the property name (entry 0), the bare text, or pvalue
    std::int32_t m_bBare = 1;
};

// The components of one value, split on demand. The split follows the
// splitter chosen when the value was stored (see SplitValue.h). Reading the
// components in order costs one pass over the value.
class CValueComponents {
public:
    int GetSize() const;
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return GetSize() == 0; }
    // Component i, empty out of range.
    CString GetAt(int i) const;
    CString operator[](int i) const { return GetAt(i); }
    // Component i without a copy where the value is its one component;
    // valid until the next call or the next value.
    const CString& Ref(int i) const;

    // Holds no value: no component at all.
    void RemoveAll();
    // Holds the value's bytes, to be split as SplitValueByModel (bByModel)
    // or SplitValue would split it. The room of the value before is reused.
    void Assign(const char* pBytes, std::size_t nLength, bool bByModel);
    // Takes over a block of malloc'd memory holding the value (released
    // with free), split as Assign would split it: a large value is then
    // held once instead of being copied.
    void Adopt(char* pBlock, std::size_t nLength, bool bByModel);
    // Releases the room of a large value.
    void Shrink();

private:
    enum class Split : std::uint8_t {
        Whole,         // neither ';' nor a backslash: the value is its one component
        Semicolons,    // ';' but no backslash: both splitters cut at every ';'
        Escapes,       // SplitValue
        SemicolonOnly  // SplitValueByModel on families 0 and 1
    };

    // Reads the component at pos into pOut (when given) and returns the
    // position after its separator, or npos after the last one.
    std::size_t ReadComponent(std::size_t pos, std::string* pOut) const;
    // Appends component i (of a value that is split) to out; nothing out of range.
    void Build(int i, std::string& out) const;
    std::string_view Text() const {
        return m_pBlock ? std::string_view(m_pBlock.get(), m_nBlock) : std::string_view(m_strValue.str());
    }
    void ChooseSplit(bool bByModel);

    struct FreeBlock {
        void operator()(char* p) const;
    };

    CString m_strValue;
    std::unique_ptr<char[], FreeBlock> m_pBlock;  // an adopted value, in place of m_strValue
    std::size_t m_nBlock = 0;
    mutable CString m_strComponent;  // the last component Ref built
    bool m_bHasValue = false;
    Split m_split = Split::Whole;
    mutable int m_nCount = -1;  // -1 until counted
    // Where component m_nCursor starts: reading in order resumes there.
    mutable int m_nCursor = 0;
    mutable std::size_t m_nCursorPos = 0;
};

class CParsedProperty {
public:
    CParsedProperty() = default;
    CParsedProperty(const CParsedProperty&) = delete;
    CParsedProperty& operator=(const CParsedProperty&) = delete;

    int GetSize() const { return m_nEntries; }
    int GetCount() const { return m_nEntries; }
    bool IsEmpty() const { return m_nEntries == 0; }
    PARAM_ENTRY* GetEntry(int i) const {
        return (i >= 0 && i < m_nEntries) ? const_cast<PARAM_ENTRY*>(&m_entries[std::size_t(i)]) : nullptr;
    }
    // The property name (entry 0's value), empty when there is no entry.
    CString GetName() const { return CString(NameView()); }
    std::string_view NameView() const { return m_nEntries > 0 ? m_entries[0].m_strValue : std::string_view(); }

    // No entries and no value; the room of the entries is kept for reuse.
    void ClearProperty();
    // Takes a copy of the name and parameter part the entries' texts lie in;
    // the entries added after it are views into that copy.
    void SetPart(const char* pPart, std::size_t nPart) { m_strPart.assign(pPart, nPart); }
    // Appends an entry whose texts lie in the part at the offsets given.
    void AddEntry(std::size_t nNameAt, std::size_t nName, std::size_t nValueAt, std::size_t nValue, int bBare);
    void Reserve(int n) {
        if (n > 0 && std::size_t(n) > m_entries.size()) m_entries.reserve(std::size_t(n));
    }
    // Releases the room of a property that held a large item, so one large
    // line does not stay pinned in the list.
    void Shrink();

    CValueComponents m_arrValues;

    // Its place in the list, from 0.
    std::int32_t Index() const { return m_nIndex; }
    void SetIndex(std::int32_t nIndex) { m_nIndex = nIndex; }

private:
    std::string m_strPart;
    std::int32_t m_nIndex = 0;
    std::vector<PARAM_ENTRY> m_entries;
    int m_nEntries = 0;
};

class CParsedPropertyList {
public:
    CParsedPropertyList() = default;
    CParsedPropertyList(const CParsedPropertyList&) = delete;
    CParsedPropertyList& operator=(const CParsedPropertyList&) = delete;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Iteration in text order with POSITION handles, as over a CPtrList.
    POSITION GetHeadPosition() const { return m_nCount > 0 ? Position(0) : nullptr; }
    CParsedProperty* GetNext(POSITION& pos) const {
        const std::size_t i = Index(pos);
        pos = int(i) + 1 < m_nCount ? Position(i + 1) : nullptr;
        return m_pool[i].get();
    }
    CParsedProperty* GetHead() const { return m_nCount > 0 ? m_pool[0].get() : nullptr; }
    CParsedProperty* GetTail() const { return m_nCount > 0 ? m_pool[std::size_t(m_nCount) - 1].get() : nullptr; }

    // Empties the list; its properties wait for the next parse.
    void ClearPropertyList();
    // The property after the last one, emptied, to be filled and then
    // appended with Append; filling it again before Append starts over.
    CParsedProperty& Next();
    // The property after the last one as it was filled.
    CParsedProperty& Pending() {
        return std::size_t(m_nCount) < m_pool.size() ? *m_pool[std::size_t(m_nCount)] : Next();
    }
    void Append() { ++m_nCount; }

private:
    static POSITION Position(std::size_t i) { return reinterpret_cast<POSITION>(i + 1); }
    static std::size_t Index(POSITION pos) { return reinterpret_cast<std::size_t>(pos) - 1; }

    std::vector<std::unique_ptr<CParsedProperty>> m_pool;
    int m_nCount = 0;
};
