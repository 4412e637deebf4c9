// The property line builders and the telephone filters of CContentsCap.
#include "capability/ClampAndEscape.h"
#include "capability/ContentsCap.h"
#include "capability/QuotedPrintable.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasLineBreak(std::string_view value) {
    return std::memchr(value.data(), '\n', value.size()) != nullptr ||
           std::memchr(value.data(), '\r', value.size()) != nullptr;
}

// A value the caller says is quoted-printable already may still hold raw
// line breaks; escaping just those keeps the line whole and decodes back to
// the same text.
void AppendLineBreaksEscaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        if (c == '\r')
            out += "=0D";
        else if (c == '\n')
            out += "=0A";
        else
            out += c;
    }
}

CString EscapeLineBreaks(const CString& value) {
    CString out;
    AppendLineBreaksEscaped(out.str(), value.str());
    return out;
}

void AppendCharset(std::string& line, CONTENTS_CHARSET_TYPE charset) {
    if (charset == CONTENTS_CHARSET_UTF8)
        line += ";CHARSET=UTF-8";
    else if (charset == CONTENTS_CHARSET_LATIN1)
        line += ";CHARSET=ISO-8859-1";
}

// Name, optional group prefix and the two parameter texts.
void StartLine(std::string& line, std::string_view group, std::string_view name, std::string_view param1,
               std::string_view param2) {
    // vCard 2.1 writes a group as a prefix of the name ("A.TEL"), the form
    // the readers keep as one property name.
    if (!group.empty()) {
        line += group;
        line += '.';
    }
    line += name;
    // Each parameter text stands on its own: a second one is written even
    // when the first is empty, so that no declared parameter is lost.
    if (!param1.empty()) {
        line += ';';
        line += param1;
    }
    if (!param2.empty()) {
        line += ';';
        line += param2;
    }
}

// The characters of a number a phone dials (FilterTelNumber), appended.
void AppendDialled(std::string& out, std::string_view in) {
    const size_t n = in.size();
    const bool international = n > 0 && in[0] == '+';
    if (international) out += '+';
    for (size_t i = 0; i < n; ++i) {
        const char c = in[i];
        if (IsDigit(c) || c == '#' || c == '*') {
            out += c;
        } else if (c == 'P' || c == ',') {
            out += " P";
        } else if (c == '(' && international) {
            const size_t close = in.find(')', i + 1);
            if (close == std::string_view::npos) continue;  // an unclosed bracket is dropped
            // "+44 (0) 20": the bracketed trunk prefix is not dialled from
            // abroad, so its zeros go; anything else inside stays as it is.
            size_t first = i + 1;
            while (first < close && in[first] == '0') ++first;
            out.append(in.substr(first, close - first));
            i = close;
        }
        // Spaces, separators, letters and ")" are dropped; the leading "+"
        // has been written already.
    }
}

// The builders append straight to the caller's text; an argument that is
// that text itself is read from a copy taken first.
struct LineArguments {
    LineArguments(const CString& line, const CString& group, const CString& name, const CString& param1,
                  const CString& param2)
        : group(Own(line, group, ownGroup)),
          name(Own(line, name, ownName)),
          param1(Own(line, param1, ownParam1)),
          param2(Own(line, param2, ownParam2)) {}
    static const CString& Own(const CString& line, const CString& arg, CString& copy) {
        if (&arg != &line) return arg;
        copy = arg;
        return copy;
    }
    CString ownGroup, ownName, ownParam1, ownParam2;
    const CString& group;
    const CString& name;
    const CString& param1;
    const CString& param2;
};

constexpr const char* kQPParam = ";ENCODING=QUOTED-PRINTABLE";

}  // namespace

CString CContentsCap::FilterTelNumber(const CString& number) {
    CString result;
    result.str().reserve(number.str().size() + 1);
    AppendDialled(result.str(), number.str());
    return result;
}

CString CContentsCap::FilterTelNumberShort(const CString& number) {
    CString out;
    const int n = number.GetLength();
    if (n > 0 && number.GetAt(0) == '+') out += '+';
    for (int i = 0; i < n; ++i) {
        const char c = number.GetAt(i);
        if (IsDigit(c) || c == '#' || c == '*')
            out += c;
        else if (c == 'P' || c == ',')
            out += " P";
    }
    return out;
}

int CContentsCap::MakePropertyLine(CString& line, const CString& value, const CString& name, const CString& group,
                                   const CString& param1, const CString& param2, const CString& valueKind,
                                   UINT /*size*/, CONTENTS_ENCODING_TYPE encoding,
                                   CONTENTS_CHARSET_TYPE charset) const {
    if (&value == &line || &name == &line || &group == &line || &param1 == &line || &param2 == &line) {
        const CString ownValue(value);
        const LineArguments args(line, group, name, param1, param2);
        AppendPropertyLine(line, ownValue.str(), args.name.str(), args.group.str(), args.param1.str(),
                           args.param2.str(), valueKind.str(), encoding, charset);
    } else {
        AppendPropertyLine(line, value.str(), name.str(), group.str(), param1.str(), param2.str(), valueKind.str(),
                           encoding, charset);
    }
    return 1;
}

void CContentsCap::AppendPropertyLine(CString& line, std::string_view value, std::string_view name,
                                      std::string_view group, std::string_view param1, std::string_view param2,
                                      std::string_view valueKind, CONTENTS_ENCODING_TYPE encoding,
                                      CONTENTS_CHARSET_TYPE charset) const {
    std::string dialled;
    if (valueKind == "tel") {
        AppendDialled(dialled, value);
        value = dialled;
    }
    std::string& out = line.str();
    StartLine(out, group, name, param1, param2);
    AppendCharset(out, charset);
    if (encoding == CONTENTS_ENCODING_QP) {
        out += kQPParam;
        out += ':';
        AppendQP(out, value);
    } else if (encoding == CONTENTS_ENCODING_QP_APPLIED) {
        out += kQPParam;
        out += ':';
        AppendLineBreaksEscaped(out, value);
    } else if (HasLineBreak(value)) {
        // A raw line break would end the line here and let the rest of the
        // value pass as lines of its own (a note could add a TEL or close
        // the card); vCard 2.1 carries line breaks in quoted-printable.
        out += kQPParam;
        out += ':';
        AppendQP(out, value);
    } else {
        out += ':';
        out += value;
    }
    out += "\r\n";
}

void CContentsCap::AppendClampedTextLine(CString& line, std::string_view name, std::string_view param1,
                                         std::string_view param2, const CString& text, int limit, EscapeSet set) const {
    std::string& out = line.str();
    StartLine(out, {}, name, param1, param2);
    AppendCharset(out, CONTENTS_CHARSET_UTF8);
    out += kQPParam;
    out += ':';
    AppendClampEscapeAndQP(out, text, limit, set);
    out += "\r\n";
}

int CContentsCap::MakePropertyLine12(char decodeMode, CString& line, const CString& value, const CString& name,
                                     const CString& group, const CString& param1, const CString& param2,
                                     const CString& valueKind, UINT /*size*/, CONTENTS_ENCODING_TYPE encoding,
                                     CONTENTS_CHARSET_TYPE charset) const {
    CString text = valueKind == "tel" ? FilterTelNumberShort(value) : value;
    const LineArguments args(line, group, name, param1, param2);
    std::string& out = line.str();
    StartLine(out, args.group.str(), args.name.str(), args.param1.str(), args.param2.str());
    AppendCharset(out, charset);
    // Phones of this path take an alarm value only as plain text.
    const bool encode = encoding == CONTENTS_ENCODING_QP && args.name != "AALARM";
    if (encode) {
        out += kQPParam;
        text = EncodeQPByMode(text, decodeMode);
    } else if (encoding == CONTENTS_ENCODING_QP_APPLIED) {
        out += kQPParam;
        text = EscapeLineBreaks(text);
    } else if (HasLineBreak(text.str())) {
        // As in MakePropertyLine: keep the value on its own line.
        out += kQPParam;
        text = EncodeQPByMode(text, decodeMode);
    }
    out += ':';
    out += text.str();
    out += "\r\n";
    return 1;
}
