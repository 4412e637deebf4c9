/*
 * Implements a byte string on top of one std::string, m_str. Positions and counts are bytes, so
 * cutting and searching take no notice of UTF-8 character borders. Negative positions are moved to
 * 0, searches answer -1 when nothing is found, and the trimming and case methods change the string
 * in place and return it so calls can be chained. Format and AppendFormat share FormatV.
 */
#include "platform/CString.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// A fixed ASCII list, independent of the locale, so UTF-8 bytes from 0x80 up never count as space.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

// Null compares as the empty string. strcmp stops at a NUL byte, so text after an embedded one
// takes no part.
int CString::Compare(const char* psz) const { return std::strcmp(m_str.c_str(), psz ? psz : ""); }

int CString::CompareNoCase(const char* psz) const { return strcasecmp(m_str.c_str(), psz ? psz : ""); }

CString CString::Mid(int nFirst, int nCount) const {
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    // std::string::substr throws when the start lies beyond the end, hence this test; an overlong
    // count is simply cut, so Mid(4, 10) of abcdef gives ef.
    if (nFirst >= GetLength()) return CString();
    return CString(m_str.substr(size_t(nFirst), size_t(nCount)));
}

CString CString::Left(int nCount) const {
    if (nCount <= 0) return CString();
    return CString(m_str.substr(0, size_t(nCount)));
}

CString CString::Right(int nCount) const {
    if (nCount <= 0) return CString();
    // Without this test the unsigned subtraction below would wrap for a count above the length.
    if (nCount >= GetLength()) return *this;
    return CString(m_str.substr(m_str.size() - size_t(nCount)));
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0) nStart = 0;
    if (nStart >= GetLength()) return -1;
    size_t p = m_str.find(ch, size_t(nStart));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* psz, int nStart) const {
    if (!psz) return -1;
    if (nStart < 0) nStart = 0;
    if (nStart > GetLength()) return -1;
    size_t p = m_str.find(psz, size_t(nStart));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = m_str.rfind(ch);
    return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* pszSet) const {
    if (!pszSet) return -1;
    // One table look-up per byte instead of a search of the set per byte.
    bool inSet[256] = {};
    // The cast matters: where char is signed, bytes from 0x80 up would index below the table.
    for (const char* p = pszSet; *p; ++p) inSet[static_cast<unsigned char>(*p)] = true;
    for (size_t i = 0; i < m_str.size(); ++i)
        if (inSet[static_cast<unsigned char>(m_str[i])]) return int(i);
    return -1;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    // An empty pattern would match at the same position forever.
    if (!pszOld || !*pszOld) return 0;
    const std::string from(pszOld), to(pszNew ? pszNew : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_str.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(m_str, pos, hit - pos);
        out += to;
        // Searching resumes after the hit in the old text, so inserted text is not searched again:
        // replacing a by aa in aba gives aabaa and returns 2.
        pos = hit + from.size();
        ++n;
    }
    if (n) {
        out.append(m_str, pos, std::string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Replace(char chOld, char chNew) {
    int n = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

int CString::Remove(char ch) {
    size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return int(before - m_str.size());
}

int CString::Insert(int nIndex, const char* psz) {
    if (nIndex < 0) nIndex = 0;
    if (nIndex > GetLength()) nIndex = GetLength();
    if (psz) m_str.insert(size_t(nIndex), psz);
    return GetLength();
}

int CString::Insert(int nIndex, char ch) {
    const char s[2] = {ch, '\0'};
    // As a C string a NUL is empty and would insert nothing, so it goes in by count.
    if (ch == '\0') {
        if (nIndex < 0) nIndex = 0;
        if (nIndex > GetLength()) nIndex = GetLength();
        m_str.insert(size_t(nIndex), 1, '\0');
        return GetLength();
    }
    return Insert(nIndex, s);
}

// A negative index becomes 0 without shortening the count: Delete(-2, 3) removes the first three
// bytes.
int CString::Delete(int nIndex, int nCount) {
    if (nIndex < 0) nIndex = 0;
    if (nCount > 0 && nIndex < GetLength()) m_str.erase(size_t(nIndex), size_t(nCount));
    return GetLength();
}

// Case conversion is byte-wise ASCII, so UTF-8 sequences pass unchanged.
CString& CString::MakeUpper() {
    for (char& c : m_str)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_str)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i])) ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* pszSet) {
    if (!pszSet) return *this;
    size_t i = m_str.find_first_not_of(pszSet);
    // When no byte lies outside the set, npos is returned and the whole text goes.
    m_str.erase(0, i == std::string::npos ? m_str.size() : i);
    return *this;
}

CString& CString::TrimLeft(char ch) {
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == ch) ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1])) --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* pszSet) {
    if (!pszSet) return *this;
    size_t i = m_str.find_last_not_of(pszSet);
    m_str.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

CString& CString::TrimRight(char ch) {
    size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == ch) --n;
    m_str.resize(n);
    return *this;
}

void CString::FormatV(const char* pszFormat, va_list args) {
    va_list copy;
    // The first vsnprintf uses up its list, so it gets a copy and args stays fresh for the second
    // call.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, pszFormat, copy);
    va_end(copy);
    if (n < 0) {
        m_str.clear();
        return;
    }
    // n leaves out the terminating NUL: 255 characters still fit in small, 256 need the heap
    // buffer of 257.
    if (size_t(n) < sizeof small) {
        m_str.assign(small, size_t(n));
        return;
    }
    std::vector<char> big(size_t(n) + 1);
    std::vsnprintf(big.data(), big.size(), pszFormat, args);
    m_str.assign(big.data(), size_t(n));
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
    // Formatting into a separate string keeps arguments that point into this string valid until
    // all are read.
    CString tail;
    va_list args;
    va_start(args, pszFormat);
    tail.FormatV(pszFormat, args);
    va_end(args);
    m_str += tail.m_str;
}
