// DevInf to CContentsCap.
//
// A phone declares what it stores per content type in the <CTCap> of its
// SyncML device information. Two layouts are in use:
//
// DevInf 1.1, flat: a CTCap is a sequence in which a <CTType> starts a
// content type, a <PropName> starts a property of it, a <ParamName> starts a
// parameter of that property, and <ValEnum>, <DataType>, <Size> and
// <DisplayName> belong to the property or parameter last started:
//
//   <CTCap>
//     <CTType>text/x-vcard</CTType>
//     <PropName>N</PropName><DataType>chr</DataType><Size>50</Size>
//     <PropName>TEL</PropName>
//     <ParamName>CELL</ParamName>
//     <ParamName>TYPE</ParamName><ValEnum>HOME</ValEnum><ValEnum>WORK</ValEnum>
//     <CTType>text/x-vcalendar</CTType>
//     ...
//   </CTCap>
//
// DevInf 1.2, nested: one CTCap per content type (often inside <DataStore>),
// with <Property> and <PropParam> elements and <MaxSize>:
//
//   <CTCap>
//     <CTType>text/x-vcard</CTType><VerCT>2.1</VerCT>
//     <Property>
//       <PropName>TEL</PropName><MaxSize>40</MaxSize>
//       <PropParam><ParamName>TYPE</ParamName><ValEnum>CELL</ValEnum></PropParam>
//     </Property>
//   </CTCap>
//
// Mapping onto the capability, the same for both layouts:
// - a property becomes a CContentsProperty: <PropName> its name, <ValEnum>
//   its enumerated values, <DataType> its data type, <Size> (1.1) or
//   <MaxSize> (1.2) its size with m_bSizeSet, <DisplayName> its extra text;
// - a parameter without values becomes a bare CContentsParam of its name;
// - a parameter with values becomes a CContentsParam with those values,
//   except:
//   - TYPE keeps its values and each value also becomes a bare parameter
//     of its own ("TYPE" with "CELL" gives TYPE=[CELL] and CELL), because a
//     vCard 2.1 line writes TEL;CELL for TYPE=CELL and the writers ask for
//     both forms; a value listing several types ("VOICE,HOME") gives one
//     bare parameter per type;
//   - CHARSET gives one bare parameter CHARSET=<value> per value, the form
//     FindProperty recognises as the charset;
//   - ENCODING keeps its values (FindProperty reads ENCODING=<value>);
// - a parameter's own <DataType>, <Size>/<MaxSize> fill its members; in the
//   1.2 layout, which sizes properties only, a parameter without a size of
//   its own takes the property's <MaxSize>, because GetFieldSize reads the
//   size of a property with parameters from the parameter it matches.
// Texts are trimmed; content types, and the names TYPE, CHARSET and
// ENCODING, are compared without case.
//
// Which CTCap is taken: text/x-vcard, or text/vcard when there is no
// text/x-vcard, for the vCard capability; text/x-vcalendar or text/calendar
// for the vCalendar one. Among several for the same type the first one that
// declares the phone's version (VerCT 2.1 / 1.0, or no VerCT) wins, else the
// first. The capability's content type is always "text/x-vcard" or
// "text/x-vcalendar", the names the manager accepts.
#include "pimconv/DevInfLoader.h"

#include "pimconv/InputFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace pimconv {
namespace {

// One declared parameter or property, before it becomes capability objects.
struct ParamDecl {
    std::string name;
    std::vector<std::string> values;
    std::string dataType;
    std::string displayName;
    UINT size = 0;
    bool sizeSet = false;
};

struct PropertyDecl {
    ParamDecl head;  // name, values, data type, size of the property itself
    std::vector<ParamDecl> params;
};

struct ContentDecl {
    std::string type;     // as declared, trimmed
    std::string version;  // VerCT, 1.2 only
    std::vector<PropertyDecl> properties;
};

// Positions for messages: a DevInf may sit in a CDATA section of a SyncML
// message, parsed as a document of its own; its lines are counted from the
// line where that text starts.
struct Source {
    const std::string& text;
    int firstLine;
};

int LineAt(const Source& src, std::ptrdiff_t offset) {
    int line = src.firstLine;
    if (offset < 0) return line;
    const size_t end = std::min(src.text.size(), size_t(offset));
    for (size_t i = 0; i < end; ++i)
        if (src.text[i] == '\n') ++line;
    return line;
}

std::string_view LocalName(const char* name) {
    std::string_view n(name);
    const size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool Is(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && LocalName(node.name()) == name;
}

std::string Trimmed(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

std::string TextOf(const pugi::xml_node& node) {
    // child_value() is the first text child; CDATA is text too.
    std::string all;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) all += c.value();
    return Trimmed(all);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

class Reader {
public:
    Reader(const std::string& fileName, std::string& error) : m_file(fileName), m_error(error) {}

    bool Fail(const Source& src, const pugi::xml_node& node, const std::string& what) {
        m_error = m_file + ": " + what + " (line " + std::to_string(LineAt(src, node.offset_debug())) + ")";
        return false;
    }

    // A size is a plain decimal number of at most 32 bits.
    bool ReadSize(const Source& src, const pugi::xml_node& node, const std::string& owner, ParamDecl& decl) {
        const std::string text = TextOf(node);
        std::uint64_t n = 0;
        bool ok = !text.empty() && text.size() <= 10;
        for (char c : text) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            n = n * 10 + std::uint64_t(c - '0');
        }
        if (!ok || n > 0xFFFFFFFFull)
            return Fail(
                src, node,
                "<" + std::string(LocalName(node.name())) + "> of " + owner + " is not a size: \"" + text + "\"");
        decl.size = UINT(n);
        decl.sizeSet = true;
        return true;
    }

    // The DevInf 1.1 sequence of one CTCap; it may declare several types.
    bool ReadFlat(const Source& src, const pugi::xml_node& ctcap, std::vector<ContentDecl>& out) {
        ContentDecl* content = nullptr;
        PropertyDecl* prop = nullptr;
        ParamDecl* target = nullptr;  // the property head or the last parameter
        for (pugi::xml_node n = ctcap.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            const std::string_view name = LocalName(n.name());
            if (name == "CTType") {
                out.push_back(ContentDecl{TextOf(n), {}, {}});
                content = &out.back();
                prop = nullptr;
                target = nullptr;
            } else if (name == "VerCT") {
                if (content) content->version = TextOf(n);
            } else if (name == "PropName") {
                if (!content) return Fail(src, n, "<PropName> before any <CTType> in <CTCap>");
                content->properties.push_back(PropertyDecl{});
                prop = &content->properties.back();
                prop->head.name = TextOf(n);
                target = &prop->head;
            } else if (name == "ParamName") {
                if (!prop) return Fail(src, n, "<ParamName> before any <PropName> in <CTCap>");
                prop->params.push_back(ParamDecl{});
                target = &prop->params.back();
                target->name = TextOf(n);
            } else if (name == "ValEnum" || name == "DataType" || name == "Size" || name == "MaxSize" ||
                       name == "DisplayName") {
                if (!target) return Fail(src, n, "<" + std::string(name) + "> before any <PropName> in <CTCap>");
                if (!ReadDetail(src, n, name, OwnerName(prop, target), *target)) return false;
            }
            // Anything else (NoTruncate, MaxOccur, extensions) says nothing
            // the capability holds.
        }
        return true;
    }

    // A DevInf 1.2 CTCap: one type with nested properties.
    bool ReadNested(const Source& src, const pugi::xml_node& ctcap, std::vector<ContentDecl>& out) {
        ContentDecl content;
        for (pugi::xml_node n = ctcap.first_child(); n; n = n.next_sibling()) {
            if (Is(n, "CTType"))
                content.type = TextOf(n);
            else if (Is(n, "VerCT"))
                content.version = TextOf(n);
        }
        for (pugi::xml_node p = ctcap.first_child(); p; p = p.next_sibling()) {
            if (!Is(p, "Property")) continue;
            PropertyDecl prop;
            for (pugi::xml_node n = p.first_child(); n; n = n.next_sibling())
                if (Is(n, "PropName")) prop.head.name = TextOf(n);
            for (pugi::xml_node n = p.first_child(); n; n = n.next_sibling()) {
                if (n.type() != pugi::node_element) continue;
                const std::string_view name = LocalName(n.name());
                if (name == "PropParam") {
                    ParamDecl param;
                    for (pugi::xml_node m = n.first_child(); m; m = m.next_sibling())
                        if (Is(m, "ParamName")) param.name = TextOf(m);
                    for (pugi::xml_node m = n.first_child(); m; m = m.next_sibling()) {
                        if (m.type() != pugi::node_element) continue;
                        const std::string_view mname = LocalName(m.name());
                        if (mname == "ParamName") continue;
                        if (!ReadDetail(src, m, mname, prop.head.name + ";" + param.name, param)) return false;
                    }
                    prop.params.push_back(std::move(param));
                } else if (name != "PropName") {
                    if (!ReadDetail(src, n, name, prop.head.name, prop.head)) return false;
                }
            }
            // 1.2 gives sizes per property only, but the lookups read the
            // size of a property with parameters from the parameter matched.
            for (ParamDecl& param : prop.params)
                if (!param.sizeSet && prop.head.sizeSet) {
                    param.size = prop.head.size;
                    param.sizeSet = true;
                }
            content.properties.push_back(std::move(prop));
        }
        out.push_back(std::move(content));
        return true;
    }

    bool ReadCTCap(const Source& src, const pugi::xml_node& ctcap, std::vector<ContentDecl>& out) {
        for (pugi::xml_node n = ctcap.first_child(); n; n = n.next_sibling())
            if (Is(n, "Property")) return ReadNested(src, ctcap, out);
        return ReadFlat(src, ctcap, out);
    }

private:
    static std::string OwnerName(const PropertyDecl* prop, const ParamDecl* target) {
        if (!prop) return {};
        if (target == &prop->head) return prop->head.name;
        return prop->head.name + ";" + target->name;
    }

    bool ReadDetail(const Source& src, const pugi::xml_node& n, std::string_view name, const std::string& owner,
                    ParamDecl& decl) {
        if (name == "ValEnum")
            decl.values.push_back(TextOf(n));
        else if (name == "DataType")
            decl.dataType = TextOf(n);
        else if (name == "DisplayName")
            decl.displayName = TextOf(n);
        else if (name == "Size" || name == "MaxSize")
            return ReadSize(src, n, owner.empty() ? std::string("a property") : owner, decl);
        return true;
    }

    const std::string& m_file;
    std::string& m_error;
};

void SplitTypes(const std::string& value, std::vector<std::string>& out) {
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        std::string one = Trimmed(std::string_view(value).substr(start, comma - start));
        if (!one.empty()) {
            bool seen = false;
            for (const auto& s : out) seen = seen || s == one;
            if (!seen) out.push_back(one);
        }
        start = comma + 1;
    }
}

CContentsParam* NewParam(const ParamDecl& d, const std::string& name) {
    auto* p = new CContentsParam;
    p->m_strName = name.c_str();
    p->m_strDataType = d.dataType.c_str();
    p->m_strExtra = d.displayName.c_str();
    p->m_nSize = d.size;
    p->m_bSizeSet = d.sizeSet ? 1 : 0;
    return p;
}

std::unique_ptr<CContentsCap> BuildCapability(const ContentDecl& content, const char* contentType) {
    auto cap = std::make_unique<CContentsCap>();
    cap->m_strContentType = contentType;
    for (const PropertyDecl& decl : content.properties) {
        if (decl.head.name.empty()) continue;  // nothing can ask for it
        auto* prop = new CContentsProperty;
        cap->m_listProperty.AddTail(prop);  // owned from here on
        prop->m_strName = decl.head.name.c_str();
        prop->m_strDataType = decl.head.dataType.c_str();
        prop->m_strExtra = decl.head.displayName.c_str();
        for (const auto& v : decl.head.values) prop->m_arrValEnum.Add(CString(v));
        prop->m_nSize = decl.head.size;
        prop->m_bSizeSet = decl.head.sizeSet ? 1 : 0;

        for (const ParamDecl& pd : decl.params) {
            if (pd.name.empty()) continue;
            if (pd.values.empty()) {
                prop->m_listParam.AddTail(NewParam(pd, pd.name));
                continue;
            }
            if (Lower(pd.name) == "charset") {
                for (const auto& v : pd.values)
                    if (!v.empty()) prop->m_listParam.AddTail(NewParam(pd, "CHARSET=" + v));
                continue;
            }
            // The lookups form "TYPE=" and "ENCODING=" texts in upper case.
            const std::string lower = Lower(pd.name);
            const std::string name = lower == "type" ? "TYPE" : lower == "encoding" ? "ENCODING" : pd.name;
            CContentsParam* valued = NewParam(pd, name);
            prop->m_listParam.AddTail(valued);
            for (const auto& v : pd.values) valued->m_arrValEnum.Add(CString(v));
            if (lower == "type") {
                std::vector<std::string> bare;
                for (const auto& v : pd.values) SplitTypes(v, bare);
                for (const auto& b : bare) prop->m_listParam.AddTail(NewParam(pd, b));
            }
        }
    }
    return cap;
}

// The declaration of one capability: the preferred type first, then the
// alternative; within a type the phone's vObject version first.
const ContentDecl* Choose(const std::vector<ContentDecl>& all, const char* preferred, const char* alternative,
                          const char* version) {
    const ContentDecl* best = nullptr;
    int bestScore = -1;
    for (const ContentDecl& c : all) {
        const std::string t = Lower(c.type);
        int score;
        if (t == preferred)
            score = 2;
        else if (t == alternative)
            score = 0;
        else
            continue;
        if (c.version.empty() || c.version == version) score += 1;
        if (score > bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

// The first <DevInf> in document order, also one carried as text (CDATA
// or escaped) inside a SyncML message, which is then parsed on its own.
struct Found {
    pugi::xml_node devinf;
    std::unique_ptr<pugi::xml_document> innerDoc;
    std::string innerText;
    int firstLine = 1;
};

bool FindDevInf(const pugi::xml_node& root, const Source& src, int depth, Found& found) {
    // Iterative walk in document order: the nesting of a hostile file must
    // not exhaust the stack.
    pugi::xml_node n = root.first_child();
    while (n) {
        if (Is(n, "DevInf")) {
            found.devinf = n;
            found.firstLine = src.firstLine;
            return true;
        }
        if ((n.type() == pugi::node_cdata || n.type() == pugi::node_pcdata) && depth < 4 &&
            std::string_view(n.value()).find("DevInf") != std::string_view::npos) {
            auto doc = std::make_unique<pugi::xml_document>();
            std::string text = n.value();
            if (doc->load_buffer(text.data(), text.size(), pugi::parse_default)) {
                Found inner;
                const Source innerSrc{text, LineAt(src, n.offset_debug())};
                if (FindDevInf(*doc, innerSrc, depth + 1, inner)) {
                    if (inner.innerDoc) {
                        found = std::move(inner);
                    } else {
                        found.devinf = inner.devinf;
                        found.firstLine = inner.firstLine;
                        found.innerText = std::move(text);
                        found.innerDoc = std::move(doc);
                    }
                    return true;
                }
            }
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != root && !n.next_sibling()) n = n.parent();
        if (!n || n == root) break;
        n = n.next_sibling();
    }
    return false;
}

bool ParseInto(const std::string& text, const std::string& name, DevInfCapabilities& out, std::string& error) {
    out.vcard.reset();
    out.vcalendar.reset();
    out.man.clear();
    out.mod.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    const Source outer{text, 1};
    if (!parsed) {
        error = name + ": not an XML document: " + parsed.description() + " (line " +
                std::to_string(LineAt(outer, parsed.offset)) + ")";
        return false;
    }
    Found found;
    if (!FindDevInf(doc, outer, 0, found)) {
        error = name + ": no <DevInf> element in the document (line 1)";
        return false;
    }
    const std::string& devinfText = found.innerDoc ? found.innerText : text;
    const Source src{devinfText, found.firstLine};

    for (pugi::xml_node c = found.devinf.first_child(); c; c = c.next_sibling()) {
        if (Is(c, "Man") && out.man.empty()) out.man = TextOf(c);
        if (Is(c, "Mod") && out.mod.empty()) out.mod = TextOf(c);
    }
    Reader reader(name, error);
    std::vector<ContentDecl> contents;
    pugi::xml_node n = found.devinf.first_child();
    while (n) {
        if (Is(n, "CTCap")) {
            if (!reader.ReadCTCap(src, n, contents)) return false;
        } else if (n.first_child() && n.type() == pugi::node_element) {
            // 1.2 places CTCap inside DataStore.
            n = n.first_child();
            continue;
        }
        while (n && n != found.devinf && !n.next_sibling()) n = n.parent();
        if (!n || n == found.devinf) break;
        n = n.next_sibling();
    }

    if (const ContentDecl* c = Choose(contents, "text/x-vcard", "text/vcard", "2.1"))
        out.vcard = BuildCapability(*c, "text/x-vcard");
    if (const ContentDecl* c = Choose(contents, "text/x-vcalendar", "text/calendar", "1.0"))
        out.vcalendar = BuildCapability(*c, "text/x-vcalendar");
    return true;
}

}  // namespace

bool ParseDevInfText(const std::string& text, const std::string& nameForErrors, DevInfCapabilities& out,
                     std::string& error) {
    return ParseInto(text, nameForErrors, out, error);
}

bool LoadDevInfFile(const std::string& path, DevInfCapabilities& out, std::string& error) {
    out.vcard.reset();
    out.vcalendar.reset();
    std::string text;
    FileReadError why;
    if (!ReadSettingsFile(path, text, why)) {
        // This loader words a file that does not open its own way.
        if (why.cause == FileReadError::Cause::Directory)
            error = path + ": cannot be read: it is a directory";
        else if (why.cause == FileReadError::Cause::Open)
            error = path + ": cannot be read: " + std::strerror(why.errnum);
        else
            error = why.line;
        return false;
    }
    return ParseInto(text, path, out, error);
}

}  // namespace pimconv
