// Byte string of the host's class library, as the converters use it: a thin
// wrapper over std::string holding UTF-8 (or, before decoding, raw phone)
// bytes. Positions and lengths count bytes. Out-of-range arguments to Mid,
// Left, Right, Insert and Delete are clamped instead of failing, as the
// converters rely on that.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const char* p, int nLength)
        : m_str(p ? std::string(p, nLength > 0 ? size_t(nLength) : 0) : std::string()) {}
    CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? size_t(nRepeat) : 0, ch) {}
    CString(std::string s) : m_str(std::move(s)) {}
    CString(std::string_view s) : m_str(s) {}

    // Access
    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_str[size_t(i)] : '\0'; }
    void SetAt(int i, char ch) {
        if (i >= 0 && i < GetLength()) m_str[size_t(i)] = ch;
    }
    char operator[](int i) const { return GetAt(i); }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string& str() { return m_str; }

    // Assignment and concatenation
    CString& operator=(const char* psz) {
        m_str = psz ? psz : "";
        return *this;
    }
    CString& operator=(char ch) {
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const char* psz) {
        if (psz) m_str += psz;
        return *this;
    }
    CString& operator+=(char ch) {
        m_str += ch;
        return *this;
    }
    void Append(const char* p, int n) {
        if (p && n > 0) m_str.append(p, size_t(n));
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_str + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_str); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_str + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_str); }

    // Comparison (byte-wise)
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    // Equal without regard to ASCII case; a length that differs answers at once.
    bool EqualsNoCase(const CString& other) const {
        return m_str.size() == other.m_str.size() && CompareNoCase(other.m_str.c_str()) == 0;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    // Extraction; arguments are clamped to the string.
    CString Mid(int nFirst) const { return Mid(nFirst, GetLength()); }
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Searching: -1 when not found.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* psz, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszSet) const;

    // Editing
    int Replace(const char* pszOld, const char* pszNew);
    int Replace(char chOld, char chNew);
    int Remove(char ch);
    int Insert(int nIndex, const char* psz);
    int Insert(int nIndex, char ch);
    int Delete(int nIndex, int nCount = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim() {
        TrimRight();
        return TrimLeft();
    }
    CString& Trim(const char* pszSet) {
        TrimRight(pszSet);
        return TrimLeft(pszSet);
    }
    CString& Trim(char ch) {
        TrimRight(ch);
        return TrimLeft(ch);
    }
    CString& TrimLeft();
    CString& TrimLeft(const char* pszSet);
    CString& TrimLeft(char ch);
    CString& TrimRight();
    CString& TrimRight(const char* pszSet);
    CString& TrimRight(char ch);

    // printf-style formatting into this string.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);

private:
    std::string m_str;
};

// Equal texts, and equal without regard to ASCII case. Names, parameter
// texts and keys are a few bytes: these compare them in line, where the C
// library's memcmp and strncasecmp would cost a call each.
inline bool SameShortText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline bool SameShortTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        // Only ASCII letters differ by case: the bit 0x20 apart, and a letter.
        if ((x ^ y) != 0x20 || unsigned((x | 0x20) - 'a') > unsigned('z' - 'a')) return false;
    }
    return true;
}
