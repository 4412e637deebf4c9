// Collections of the host's class library as the converters use them:
// CObject with its virtual operations, string arrays, pointer arrays, pointer
// lists with POSITION handles, the typed pointer list and the string-to-object
// map. Index access out of range returns an empty value instead of failing.
// Pointer containers never own their elements; their owners delete them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "platform/CString.h"

class CArchive;
class CDumpContext;

// Run-time class descriptor; only its name is kept.
struct CRuntimeClass {
    const char* m_lpszClassName;
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;
};

class CStringArray : public CObject {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    void SetSize(int n) { m_items.resize(n > 0 ? size_t(n) : 0); }
    int Add(const CString& s) {
        m_items.push_back(s);
        return GetSize() - 1;
    }
    int Add(CString&& s) {
        m_items.push_back(std::move(s));
        return GetSize() - 1;
    }
    CString GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_items[size_t(i)] : CString(); }
    void SetAt(int i, const CString& s) {
        if (i >= 0 && i < GetSize()) m_items[size_t(i)] = s;
    }
    // Grows the array as needed, as the host's SetAtGrow does.
    void SetAtGrow(int i, const CString& s) {
        if (i < 0) return;
        if (i >= GetSize()) SetSize(i + 1);
        m_items[size_t(i)] = s;
    }
    CString& ElementAt(int i) { return m_items.at(size_t(i)); }
    const CString& ElementAt(int i) const { return m_items.at(size_t(i)); }
    CString operator[](int i) const { return GetAt(i); }
    CString& operator[](int i) { return ElementAt(i); }
    void InsertAt(int i, const CString& s) {
        if (i < 0) i = 0;
        if (i > GetSize()) SetSize(i);
        m_items.insert(m_items.begin() + i, s);
    }
    void RemoveAt(int i, int n = 1) {
        if (i < 0 || i >= GetSize() || n <= 0) return;
        m_items.erase(m_items.begin() + i, m_items.begin() + std::min(GetSize(), i + n));
    }
    void RemoveAll() { m_items.clear(); }
    int Append(const CStringArray& other) {
        int first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CStringArray& other) { m_items = other.m_items; }
    // Room for n elements without changing the size.
    void Reserve(int n) {
        if (n > 0) m_items.reserve(size_t(n));
    }

private:
    std::vector<CString> m_items;
};

class CPtrArray : public CObject {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    void SetSize(int n) { m_items.resize(n > 0 ? size_t(n) : 0, nullptr); }
    int Add(void* p) {
        m_items.push_back(p);
        return GetSize() - 1;
    }
    void* GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_items[size_t(i)] : nullptr; }
    void SetAt(int i, void* p) {
        if (i >= 0 && i < GetSize()) m_items[size_t(i)] = p;
    }
    void* operator[](int i) const { return GetAt(i); }
    void InsertAt(int i, void* p) {
        if (i < 0) i = 0;
        if (i > GetSize()) SetSize(i);
        m_items.insert(m_items.begin() + i, p);
    }
    void RemoveAt(int i, int n = 1) {
        if (i < 0 || i >= GetSize() || n <= 0) return;
        m_items.erase(m_items.begin() + i, m_items.begin() + std::min(GetSize(), i + n));
    }
    void RemoveAll() { m_items.clear(); }
    // Exchanges the elements of two arrays without copying them.
    void Swap(CPtrArray& other) { m_items.swap(other.m_items); }
    // Room for n elements without changing the size.
    void Reserve(int n) {
        if (n > 0) m_items.reserve(size_t(n));
    }

private:
    std::vector<void*> m_items;
};

// Position handle of a list: an opaque pointer to a node, null past the end.
using POSITION = struct __POSITION*;

// Doubly linked list of untyped pointers. The block size of the host's list
// only tunes its allocator; it is accepted and ignored.
class CPtrList : public CObject {
public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList() override;
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    void*& GetHead();
    void* GetHead() const;
    void*& GetTail();
    void* GetTail() const;
    void* RemoveHead();
    void* RemoveTail();
    POSITION AddHead(void* p);
    POSITION AddTail(void* p);
    void AddHead(CPtrList* pList);
    void AddTail(CPtrList* pList);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    void*& GetNext(POSITION& pos);
    void* GetNext(POSITION& pos) const;
    void*& GetPrev(POSITION& pos);
    void* GetPrev(POSITION& pos) const;
    void*& GetAt(POSITION pos);
    void* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, void* p);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, void* p);
    POSITION InsertAfter(POSITION pos, void* p);
    POSITION Find(void* p, POSITION startAfter = nullptr) const;
    POSITION FindIndex(int nIndex) const;

private:
    struct Node {
        Node* pNext;
        Node* pPrev;
        void* data;
    };
    static Node* N(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};

// Typed view of a pointer list: the same list, with the element type cast in.
template <class BASE, class TYPE>
class CTypedPtrList : public BASE {
public:
    explicit CTypedPtrList(int nBlockSize = 10) : BASE(nBlockSize) {}
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE::RemoveTail()); }
    POSITION AddHead(TYPE p) { return BASE::AddHead(p); }
    POSITION AddTail(TYPE p) { return BASE::AddTail(p); }
    void AddHead(CTypedPtrList* pList) { BASE::AddHead(pList); }
    void AddTail(CTypedPtrList* pList) { BASE::AddTail(pList); }
    TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE::GetNext(pos)); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE::GetNext(pos)); }
    TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE::GetPrev(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE::GetPrev(pos)); }
    TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE::GetAt(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE::GetAt(pos)); }
    void SetAt(POSITION pos, TYPE p) { BASE::SetAt(pos, p); }
};

// Map from a string key to an object pointer; pointers are not owned.
class CMapStringToOb : public CObject {
public:
    int GetCount() const { return int(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    bool Lookup(const char* key, CObject*& rValue) const {
        auto it = m_map.find(CString(key));
        if (it == m_map.end()) return false;
        rValue = it->second;
        return true;
    }
    void SetAt(const char* key, CObject* value) { m_map[CString(key)] = value; }
    CObject*& operator[](const char* key) { return m_map[CString(key)]; }
    bool RemoveKey(const char* key) { return m_map.erase(CString(key)) > 0; }
    void RemoveAll() { m_map.clear(); }
    // Iteration in key order, for owners that must delete the values.
    const std::map<CString, CObject*>& Items() const { return m_map; }

private:
    std::map<CString, CObject*> m_map;
};
