/*
 * Implements the default operations of CObject and the doubly linked pointer list CPtrList. A
 * POSITION is the address of a node, so it stays valid while other nodes come and go and ends with
 * its own node. Each change keeps head, tail, neighbour links and count in step, and removal frees
 * nodes but not the elements they point to.
 */
#include "platform/Collections.h"

#include "platform/Archive.h"

namespace {
CRuntimeClass g_classCObject = {"CObject"};
void* g_nullSlot = nullptr;
}  // namespace

CRuntimeClass* CObject::GetRuntimeClass() const { return &g_classCObject; }
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

CPtrList::CPtrList(int) {}

CPtrList::~CPtrList() { RemoveAll(); }

// Head and tail of an empty list: a null element, never a crash.
void*& CPtrList::GetHead() {
    // The slot is shared by all lists and handed out as a writable reference, so it is cleared
    // each time in case an earlier caller stored something in it.
    g_nullSlot = nullptr;
    return m_pHead ? m_pHead->data : g_nullSlot;
}
void* CPtrList::GetHead() const { return m_pHead ? m_pHead->data : nullptr; }
void*& CPtrList::GetTail() {
    g_nullSlot = nullptr;
    return m_pTail ? m_pTail->data : g_nullSlot;
}
void* CPtrList::GetTail() const { return m_pTail ? m_pTail->data : nullptr; }

void* CPtrList::RemoveHead() {
    if (!m_pHead) return nullptr;
    void* p = m_pHead->data;
    RemoveAt(P(m_pHead));
    return p;
}

void* CPtrList::RemoveTail() {
    if (!m_pTail) return nullptr;
    void* p = m_pTail->data;
    RemoveAt(P(m_pTail));
    return p;
}

POSITION CPtrList::AddHead(void* p) {
    Node* n = new Node{m_pHead, nullptr, p};
    if (m_pHead)
        m_pHead->pPrev = n;
    else
        m_pTail = n;
    m_pHead = n;
    ++m_nCount;
    return P(n);
}

POSITION CPtrList::AddTail(void* p) {
    Node* n = new Node{nullptr, m_pTail, p};
    if (m_pTail)
        m_pTail->pNext = n;
    else
        m_pHead = n;
    m_pTail = n;
    ++m_nCount;
    return P(n);
}

void CPtrList::AddHead(CPtrList* pList) {
    if (!pList) return;
    // Walks from the tail because each element goes to the front: adding 1, 2 ahead of 3 gives 1,
    // 2, 3.
    for (Node* n = pList->m_pTail; n; n = n->pPrev) AddHead(n->data);
}

void CPtrList::AddTail(CPtrList* pList) {
    if (!pList) return;
    for (Node* n = pList->m_pHead; n; n = n->pNext) AddTail(n->data);
}

void CPtrList::RemoveAll() {
    Node* n = m_pHead;
    while (n) {
        // The link must be read before the node is deleted.
        Node* next = n->pNext;
        delete n;
        n = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

POSITION CPtrList::GetHeadPosition() const { return P(m_pHead); }
POSITION CPtrList::GetTailPosition() const { return P(m_pTail); }

// Returns the element at pos and moves pos on, to null after the last one. The position passed in
// must not be null. Since pos has already left the node, a caller that kept the old position may
// remove it and go on.
void*& CPtrList::GetNext(POSITION& pos) {
    Node* n = N(pos);
    pos = P(n->pNext);
    return n->data;
}
void* CPtrList::GetNext(POSITION& pos) const {
    Node* n = N(pos);
    pos = P(n->pNext);
    return n->data;
}
void*& CPtrList::GetPrev(POSITION& pos) {
    Node* n = N(pos);
    pos = P(n->pPrev);
    return n->data;
}
void* CPtrList::GetPrev(POSITION& pos) const {
    Node* n = N(pos);
    pos = P(n->pPrev);
    return n->data;
}
void*& CPtrList::GetAt(POSITION pos) { return N(pos)->data; }
void* CPtrList::GetAt(POSITION pos) const { return N(pos)->data; }
void CPtrList::SetAt(POSITION pos, void* p) { N(pos)->data = p; }

// A null position is ignored. A missing neighbour means the node was the head or tail, so that end
// pointer moves instead.
void CPtrList::RemoveAt(POSITION pos) {
    Node* n = N(pos);
    if (!n) return;
    if (n->pPrev)
        n->pPrev->pNext = n->pNext;
    else
        m_pHead = n->pNext;
    if (n->pNext)
        n->pNext->pPrev = n->pPrev;
    else
        m_pTail = n->pPrev;
    delete n;
    --m_nCount;
}

POSITION CPtrList::InsertBefore(POSITION pos, void* p) {
    Node* at = N(pos);
    // Without a position the element goes to the front; InsertAfter puts it at the end.
    if (!at) return AddHead(p);
    Node* n = new Node{at, at->pPrev, p};
    if (at->pPrev)
        at->pPrev->pNext = n;
    else
        m_pHead = n;
    at->pPrev = n;
    ++m_nCount;
    return P(n);
}

POSITION CPtrList::InsertAfter(POSITION pos, void* p) {
    Node* at = N(pos);
    if (!at) return AddTail(p);
    Node* n = new Node{at->pNext, at, p};
    if (at->pNext)
        at->pNext->pPrev = n;
    else
        m_pTail = n;
    at->pNext = n;
    ++m_nCount;
    return P(n);
}

// The search begins behind startAfter, so passing in the last result finds the next duplicate.
POSITION CPtrList::Find(void* p, POSITION startAfter) const {
    Node* n = startAfter ? N(startAfter)->pNext : m_pHead;
    for (; n; n = n->pNext)
        if (n->data == p) return P(n);
    return nullptr;
}

POSITION CPtrList::FindIndex(int nIndex) const {
    // The range check guarantees that the walk below never steps past the last node.
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    Node* n = m_pHead;
    while (nIndex-- > 0) n = n->pNext;
    return P(n);
}
