// The pimconv module: phones of the conversion core (pimconv_core) for
// Python. Records are dicts with the keys of the record JSON; a record
// read goes straight from the library's record into its dict, a record
// written goes through the record JSON's own checks (RecordFromJson), so
// the keys, types and messages are the tool's. The GIL is released while
// the library converts, and each phone's state is set for the converting
// thread only, so phones on different threads convert at once. A scope is
// opened only with the GIL released: a thread holding a phone's lock may
// wait for the GIL (reading a file object).
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
// After Python.h, which pybind11 includes first.
#include <datetime.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pimconv/ConfigLoader.h"
#include "pimconv/Converter.h"
#include "pimconv/JsonPath.h"
#include "pimconv/ModelRanking.h"
#include "records/RecordMembers.h"

namespace py = pybind11;
using namespace pimconv;

namespace {

// The module's exception and warning classes, made in Python (see kClasses).
struct Classes {
    // Empty handles until the module's init function fills them from the classes that kClasses
    // defines. Raise and Warn use them without a check, so nothing that can raise a pimconv error
    // may run before those assignments.
    py::object error, setupError, recordError, notConverted, warning;
};
// Allocated once and deliberately not deleted: a static object by value would drop its Python
// references at process exit, when the interpreter may already be gone.
Classes& TheClasses() {
    static Classes* classes = new Classes();  // lives as long as the interpreter
    return *classes;
}

// Builds the exception by calling the class, so the keyword arguments reach the __init__ written
// in kClasses and become attributes. Setting the Python error first matters, because
// error_already_set picks up the current error when it is constructed. Needs the GIL.
[[noreturn]] void Raise(const py::object& cls, py::args args, py::kwargs kwargs = py::kwargs()) {
    py::object e = cls(*args, **kwargs);
    PyErr_SetObject(cls.ptr(), e.ptr());
    throw py::error_already_set();
}

// The message names the option in front of the reason, while the exception's reason attribute
// carries the bare message. An empty option becomes None on the Python side. With noPhone the text
// is written here in terms of the Python arguments, but reason still holds why.message.
[[noreturn]] void RaiseSetup(const PhoneSetupError& why) {
    std::string message;
    if (why.noPhone)
        message = "no phone given: use family=, or model= with a model of the configuration's \"models\"";
    else
        message = why.option.empty() ? why.message : why.option + ": " + why.message;
    Raise(TheClasses().setupError, py::make_tuple(message),
          py::dict(py::arg("option") = why.option.empty() ? py::object(py::none()) : py::str(why.option),
                   py::arg("reason") = why.message));
}

void Warn(const std::string& text) {
    // PyErr_WarnEx returns nonzero when the caller's warning filter turns the warning into an
    // error. That error is already set and has to travel on as a C++ exception, so any call of
    // Warn may throw. It needs the GIL, which is why the converting loops collect their texts and
    // warn afterwards.
    if (PyErr_WarnEx(TheClasses().warning.ptr(), text.c_str(), 1) != 0) throw py::error_already_set();
}

// Throws ValueError for an unknown name. Callers run it before they touch the data or the records,
// so a misspelt kind consumes nothing from an iterator or a file object.
ItemKind KindOf(const std::string& text) {
    ItemKind kind;
    if (!ParseItemKind(text, kind))
        throw py::value_error("kind: expected contact, event, task or memo, not \"" + text + "\"");
    return kind;
}

// --- records to Python ------------------------------------------------------

py::object TextObject(const std::string& text) {
    // A strict decode comes first, as it is the usual case and needs no copy of the text. On
    // failure the Python error must be cleared before the next API call, or it would surface later
    // at an unrelated place.
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), nullptr);
    if (s == nullptr) {
        // Not UTF-8 (a charset the phone did not declare): as the JSON has it.
        PyErr_Clear();
        const std::string replaced = JsonStringText(text);
        s = PyUnicode_DecodeUTF8(replaced.data(), Py_ssize_t(replaced.size()), "replace");
        if (s == nullptr) throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(s);
}

// Gives one of three things: None, one of two marker strings, or a naive datetime. st is filled by
// DateFormOf and read here for the Time form alone. Milliseconds are not carried over; the
// microsecond argument is fixed at 0.
py::object DateObject(const DateTimeValue& value) {
    SYSTEMTIME st{};
    switch (DateFormOf(value, st)) {
    case DateForm::NoDate:
        return py::none();
    case DateForm::Invalid:
        return py::str("invalid");
    case DateForm::Empty:
        return py::str("empty");
    case DateForm::Time:
        break;
    }
    PyObject* d = PyDateTime_FromDateAndTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, 0);
    // The datetime constructor checks its ranges itself, so a field outside Python's limits (a
    // year 0, say) ends in a ValueError here rather than in a bad object.
    if (d == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(d);
}

// The keys of a record's dict, made once per record type.
template <class R>
const std::vector<py::object>& KeyObjects() {
    // Interned strings are shared by all dicts of the type, which saves making the same keys for
    // every record. The vector follows the order of RecordMembers, and RecordDict relies on that
    // order. Like the classes it is left allocated, so no Python reference is dropped after the
    // interpreter ends.
    static auto* keys = [] {
        auto* out = new std::vector<py::object>();
        for (const RecordMember<R>& f : RecordMembers<R>()) {
            PyObject* key = PyUnicode_InternFromString(f.name);
            out->push_back(py::reinterpret_steal<py::object>(key));
        }
        return out;
    }();
    return *keys;
}

template <class R>
py::dict RecordDict(const R& item) {
    // Walks the member table and the key vector in step: k advances once per member, so the n-th
    // key belongs to the n-th member. Any change that filters or reorders one of the two must do
    // the same to the other.
    const std::vector<py::object>& keys = KeyObjects<R>();
    py::dict out;
    size_t k = 0;
    for (const RecordMember<R>& f : RecordMembers<R>()) {
        // f.member is a variant of pointers to members, and the visitor picks the conversion from
        // the member's type. The item is const, so the types compared are const CString and const
        // DateTimeValue; without the const neither branch would match. Whatever is not a text or a
        // date goes through py::int_.
        py::object value = std::visit(
            [&](auto member) -> py::object {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>)
                    return TextObject((item.*member).str());
                else if constexpr (std::is_same_v<T, const DateTimeValue>)
                    return DateObject(item.*member);
                else
                    return py::int_(item.*member);
            },
            f.member);
        if (PyDict_SetItem(out.ptr(), keys[k++].ptr(), value.ptr()) != 0) throw py::error_already_set();
    }
    return out;
}

py::object RecordObject(const RecordPointer& record) {
    return std::visit([](const auto& r) -> py::object { return RecordDict(*r); }, record);
}

// Any JSON value (a report) as Python values.
py::object JsonObject(const nlohmann::ordered_json& j) {
    // Signed and unsigned integers are kept as separate cases so that a value above the signed
    // 64-bit maximum stays positive. Arrays and objects recurse, and strings go through TextObject
    // and so survive bytes that are not UTF-8.
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
        return py::none();
    case nlohmann::ordered_json::value_t::boolean:
        return py::bool_(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
        return py::int_(j.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned:
        return py::int_(j.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float:
        return py::float_(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
        return TextObject(j.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::array: {
        py::list out;
        for (const auto& e : j) out.append(JsonObject(e));
        return out;
    }
    case nlohmann::ordered_json::value_t::object: {
        py::dict out;
        for (auto it = j.begin(); it != j.end(); ++it) out[py::str(it.key())] = JsonObject(it.value());
        return out;
    }
    // The remaining JSON types (binary and discarded) have no counterpart here and become None.
    default:
        return py::none();
    }
}

py::list LossRows(const std::vector<ReadLoss>& losses) {
    py::list out;
    for (const ReadLoss& loss : losses) out.append(JsonObject(ReadLossRow(loss)));
    return out;
}

// --- Python to records --------------------------------------------------------

std::string DateText(int y, int mo, int d, int h, int mi, int s, bool withTime) {
    // 2 July 2008, 8:05:09 gives "2008-07-02T08:05:09", or "2008-07-02" without the time. The
    // longer form takes 19 characters and the terminating zero; snprintf bounds the rest.
    // Fractions of a second have no place in it, so callers drop a datetime's microseconds.
    char text[32];
    if (withTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, mo, d);
    return text;
}

// path is handed over in its internal form and shown through JsonPathText; message is used as it
// stands, so the caller has already put the path into it. index is None for a lone record.
[[noreturn]] void RaiseRecord(const std::string& message, const std::string& path, const std::string& reason,
                              std::optional<size_t> index) {
    Raise(TheClasses().recordError, py::make_tuple(message),
          py::dict(py::arg("path") = JsonPathText(path), py::arg("reason") = reason,
                   py::arg("index") = index ? py::object(py::int_(*index)) : py::object(py::none())));
}

// Where a value stands: its parent's path and its key, joined only for a
// message.
struct Place {
    // A reference and a view, not copies: both the parent's path and the key must outlive the
    // Place. Callers keep them in locals for the length of the recursive call, so a Place must not
    // be stored.
    const std::string& parent;
    std::string_view key;  // empty: the parent itself
    std::string Path() const { return key.empty() ? parent : JsonChild(parent, std::string(key)); }
};

// A value of a record dict as the record JSON would hold it: a datetime
// as its date text, bytes as the string of those bytes.
nlohmann::json JsonValue(py::handle v, const Place& place, std::optional<size_t> index) {
    // The order of the type tests matters. In Python bool is a subclass of int and datetime is a
    // subclass of date, so the narrower type is asked first; otherwise True would turn into 1 and
    // a datetime would lose its time.
    PyObject* o = v.ptr();
    if (o == Py_None) return nullptr;
    if (PyBool_Check(o)) return o == Py_True;
    if (PyLong_Check(o)) {
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(o, &overflow);
        if (overflow == 0) return std::int64_t(n);
        // Integers from 2^63 to 2^64-1 overflow long long but fit the unsigned form, so they keep
        // their exact value. Larger ones make the unsigned conversion fail, and its error is
        // cleared before falling through. Negative overflow skips this step.
        if (overflow > 0) {
            const unsigned long long u = PyLong_AsUnsignedLongLong(o);
            if (!PyErr_Occurred()) return std::uint64_t(u);
            PyErr_Clear();
        }
        return double(overflow);  // out of every member's range
    }
    if (PyUnicode_Check(o)) {
        Py_ssize_t size = 0;
        if (const char* text = PyUnicode_AsUTF8AndSize(o, &size)) return std::string(text, size_t(size));
        PyErr_Clear();
        py::bytes raw = py::reinterpret_steal<py::bytes>(PyUnicode_AsEncodedString(o, "utf-8", "surrogateescape"));
        if (!raw) throw py::error_already_set();
        return std::string(raw);
    }
    if (PyBytes_Check(o)) return std::string(PyBytes_AS_STRING(o), size_t(PyBytes_GET_SIZE(o)));
    if (PyDateTime_Check(o)) {
        // utcoffset() decides, not the mere presence of tzinfo: a datetime whose tzinfo gives no
        // offset still counts as local time. A real offset is refused rather than converted, since
        // the record dates carry no zone.
        if (py::handle(o).attr("utcoffset")().ptr() != Py_None) {
            const std::string path = place.Path();
            RaiseRecord(JsonPathText(path) + ": expected a local time (a datetime without tzinfo)", path,
                        "expected a local time (a datetime without tzinfo)", index);
        }
        return DateText(PyDateTime_GET_YEAR(o), PyDateTime_GET_MONTH(o), PyDateTime_GET_DAY(o),
                        PyDateTime_DATE_GET_HOUR(o), PyDateTime_DATE_GET_MINUTE(o), PyDateTime_DATE_GET_SECOND(o),
                        true);
    }
    if (PyDate_Check(o))
        return DateText(PyDateTime_GET_YEAR(o), PyDateTime_GET_MONTH(o), PyDateTime_GET_DAY(o), 0, 0, 0, false);
    if (PyFloat_Check(o)) return PyFloat_AS_DOUBLE(o);
    if (PyDict_Check(o)) {
        const std::string path = place.Path();
        nlohmann::json out = nlohmann::json::object();
        PyObject *key, *value;
        Py_ssize_t pos = 0;
        while (PyDict_Next(o, &pos, &key, &value)) {
            Py_ssize_t size = 0;
            // A key that is not a str, or a str that cannot be given as UTF-8, ends in the same
            // message. The pointer belongs to the key object's cached UTF-8 text, so it stays
            // valid as long as the key does.
            const char* name = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &size) : nullptr;
            if (name == nullptr) {
                PyErr_Clear();
                RaiseRecord(JsonPathText(path) + ": keys must be strings", path, "keys must be strings", index);
            }
            const std::string_view k(name, size_t(size));
            // Recurses with this dict's own path as the parent. The child joins its path when it
            // has children or reports an error, so plain values cost no string building.
            out[std::string(k)] = JsonValue(value, Place{path, k}, index);
        }
        return out;
    }
    if (PyList_Check(o) || PyTuple_Check(o)) {
        const std::string path = place.Path();
        nlohmann::json out = nlohmann::json::array();
        size_t i = 0;
        for (py::handle e : py::reinterpret_borrow<py::sequence>(o)) {
            // The element's position becomes its path key, so the third entry under "/3" is
            // reported as "/3/2". The string is a named local because Place holds just a view of
            // it.
            const std::string element = std::to_string(i++);
            out.push_back(JsonValue(e, Place{path, element}, index));
        }
        return out;
    }
    // A mapping of another class: its items, as a dict's.
    if (PyMapping_Check(o) && py::hasattr(o, "items"))
        return JsonValue(py::dict(py::reinterpret_borrow<py::object>(o)), place, index);
    const std::string path = place.Path();
    const std::string type = py::str(py::type::handle_of(v).attr("__name__"));
    const std::string reason = "expected a string, an integer, a datetime or None, not " + type;
    RaiseRecord(JsonPathText(path) + ": " + reason, path, reason, index);
}

// "PATH: reason" of the record JSON's checks, split for the exception.
[[noreturn]] void RaiseRecordError(const std::string& error, std::optional<size_t> index) {
    // "/3/birthday: bad date" splits into the path "/3/birthday" and the reason "bad date".
    // Without a separator the whole text is the reason and the path is empty. The full text
    // remains the exception's message.
    const size_t colon = error.find(": ");
    const std::string path = colon == std::string::npos ? "" : error.substr(0, colon);
    const std::string reason = colon == std::string::npos ? error : error.substr(colon + 2);
    RaiseRecord(error, path, reason, index);
}

// A record dict as JSON text, for the reading export does: false (out
// then unspecified) for what only the JSON tree can tell about (a value
// of another type, an integer beyond 64 bits, a text that is not UTF-8).
bool AppendJsonString(const char* p, size_t n, std::string& out) {
    out += '"';
    size_t run = 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(p + run, i - run);
        run = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
    }
    out.append(p + run, n - run);
    out += '"';
    return true;
}

// Covers the plain types with the same order of tests as JsonValue, and the two must agree on what
// a value means. Returning false is no error: no Python exception is left set, and the caller
// starts over with the JSON tree, which either accepts the value or raises with its path.
bool AppendJsonText(PyObject* o, std::string& out) {
    if (o == Py_None) {
        out += "null";
    } else if (PyBool_Check(o)) {
        out += o == Py_True ? "true" : "false";
    } else if (PyLong_Check(o)) {
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(o, &overflow);
        if (overflow != 0) return false;
        // 24 characters are enough for any 64-bit integer: the longest, -9223372036854775808, has
        // 20. to_chars writes no terminating zero, so the length comes from the returned pointer.
        char digits[24];
        out.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
    } else if (PyUnicode_Check(o)) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(o, &size);
        if (text == nullptr) {
            PyErr_Clear();
            return false;
        }
        AppendJsonString(text, size_t(size), out);
    } else if (PyDateTime_Check(o)) {
        // Any tzinfo sends the record to the tree, including one without an offset. JsonValue then
        // asks utcoffset() and either accepts the datetime or raises with the path.
        if (PyDateTime_DATE_GET_TZINFO(o) != Py_None) return false;  // the tree tells
        out += '"';
        out +=
            DateText(PyDateTime_GET_YEAR(o), PyDateTime_GET_MONTH(o), PyDateTime_GET_DAY(o),
                     PyDateTime_DATE_GET_HOUR(o), PyDateTime_DATE_GET_MINUTE(o), PyDateTime_DATE_GET_SECOND(o), true);
        out += '"';
    } else if (PyDate_Check(o)) {
        out += '"';
        out += DateText(PyDateTime_GET_YEAR(o), PyDateTime_GET_MONTH(o), PyDateTime_GET_DAY(o), 0, 0, 0, false);
        out += '"';
    } else {
        return false;
    }
    return true;
}

// Accepts real dicts alone; other mappings go through the tree. The opening brace makes the size
// 1, so a size above 1 means a member has been written and a comma is due. An empty dict gives
// "{}".
bool RecordJsonText(PyObject* record, std::string& out) {
    if (!PyDict_Check(record)) return false;
    out = "{";
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(record, &pos, &key, &value)) {
        if (out.size() > 1) out += ',';
        // The key's type is tested first because AppendJsonText would also write None or a number,
        // and those without quotes are not valid JSON keys.
        if (!PyUnicode_Check(key) || !AppendJsonText(key, out)) return false;
        out += ':';
        if (!AppendJsonText(value, out)) return false;
    }
    out += '}';
    return true;
}

// The records of write and check: one dict, or an iterable of them, taken
// a batch at a time, with the JSON path of each ("" for a lone record,
// "/3" in a list).
class RecordBatches {
public:
    explicit RecordBatches(py::handle records) {
        // A mapping is taken as one record before iteration is considered, since iterating a dict
        // would yield its keys. Exactly one of m_lone and m_iterator is set after construction,
        // and Next tells the two cases apart by m_lone.
        if (PyDict_Check(records.ptr()) || (PyMapping_Check(records.ptr()) && py::hasattr(records, "items"))) {
            m_lone = py::reinterpret_borrow<py::object>(records);
            return;
        }
        // A text is iterable too and would otherwise be taken as a list of one-character records;
        // a clear TypeError comes first.
        if (PyUnicode_Check(records.ptr()) || PyBytes_Check(records.ptr()))
            throw py::type_error("records: expected a dict or an iterable of dicts, not a text");
        m_iterator = py::iter(records);
    }

    bool Lone() const { return bool(m_lone); }
    // The records' index from 0 in the whole input, when not lone.
    std::optional<size_t> IndexOf(size_t i) const { return Lone() ? std::nullopt : std::optional<size_t>(i); }

    // One record: its JSON text when the record is plain enough (see
    // RecordJsonText), else its JSON tree.
    struct Record {
        // isText tells which of text and tree is valid. When the short way gives up halfway, text
        // may hold a partial record, so it must not be read unless isText is set.
        std::string path;
        bool isText = false;
        std::string text;
        nlohmann::json tree;
    };

    // The next batch (with the GIL held); false at the end.
    bool Next(std::vector<Record>& records, size_t& first, bool asText) {
        records.clear();
        first = m_count;
        if (m_lone) {
            // The lone record is handed out on the first call, and the second call reports the
            // end. Its path stays empty and it gets no index.
            if (m_count++ > 0) return false;
            Take(m_lone, std::nullopt, asText, records.emplace_back());
            return true;
        }
        constexpr size_t kBatch = 256;
        while (records.size() < kBatch) {
            // A null result means either the end or an exception in the caller's iterator, and
            // PyErr_Occurred tells them apart. At the end a batch that already has records is
            // still returned; the next call finds none and gives false.
            PyObject* next = PyIter_Next(m_iterator.ptr());
            if (next == nullptr) {
                if (PyErr_Occurred()) throw py::error_already_set();
                break;
            }
            py::object record = py::reinterpret_steal<py::object>(next);
            Record& r = records.emplace_back();
            // The path is set before Take, because JsonValue builds its error messages on it.
            r.path = JsonChild("", m_count);
            Take(record, m_count, asText, r);
            ++m_count;
        }
        return !records.empty();
    }

private:
    static void Take(const py::object& record, std::optional<size_t> index, bool asText, Record& out) {
        if (asText && RecordJsonText(record.ptr(), out.text)) {
            out.isText = true;
            return;
        }
        // An empty key makes the Place stand for the record itself, so an error about the whole
        // record names the record's own path.
        out.tree = JsonValue(record, Place{out.path, {}}, index);
    }

    py::object m_lone;
    py::iterator m_iterator;
    size_t m_count = 0;
};

// --- inputs ---------------------------------------------------------------

// What read takes: a text (str or bytes-like), a path (os.PathLike), or a
// binary file object; read through the core's input, in blocks.
class Input {
public:
    explicit Input(py::handle data) {
        // Chooses by type, exact text types first. In each memory case m_keep owns the object
        // whose bytes m_data points into, so the buffer stays valid while the GIL is released. The
        // callbacks given to m_file capture this, so an Input has to stay at the address where it
        // was built; Reading holds it as a member and constructs it in place.
        PyObject* o = data.ptr();
        if (PyUnicode_Check(o)) {
            Py_ssize_t size = 0;
            // CPython caches the UTF-8 form inside the str object, so holding the str keeps the
            // pointer valid and no copy is needed.
            if (const char* text = PyUnicode_AsUTF8AndSize(o, &size)) {
                m_keep = py::reinterpret_borrow<py::object>(o);
                Memory(text, size_t(size));
                return;
            }
            PyErr_Clear();
            // A str with escaped raw bytes, such as one that write returned for a text that is not
            // UTF-8, is turned back into the original bytes. The new bytes object is what m_keep
            // holds in this case.
            m_keep = py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(o, "utf-8", "surrogateescape"));
            if (!m_keep) throw py::error_already_set();
            Memory(PyBytes_AS_STRING(m_keep.ptr()), size_t(PyBytes_GET_SIZE(m_keep.ptr())));
            return;
        }
        if (PyBytes_Check(o)) {
            m_keep = py::reinterpret_borrow<py::object>(o);
            Memory(PyBytes_AS_STRING(o), size_t(PyBytes_GET_SIZE(o)));
            return;
        }
        if (PyByteArray_Check(o) || PyMemoryView_Check(o)) {
            // A copy: the object may change while the GIL is released.
            m_keep = py::bytes(py::reinterpret_borrow<py::object>(o));
            Memory(PyBytes_AS_STRING(m_keep.ptr()), size_t(PyBytes_GET_SIZE(m_keep.ptr())));
            return;
        }
        if (PyObject_HasAttrString(o, "__fspath__")) {
            const std::string path = py::str(py::module_::import("os").attr("fspath")(data));
            std::string error;
            if (!m_file.Open(path, error)) {
                // A failed open without an errno is reported as EISDIR. OSError called with errno,
                // message and file name selects its own subclass, so a missing file arrives as
                // FileNotFoundError.
                const int errnum = m_file.OpenErrno() ? m_file.OpenErrno() : EISDIR;
                PyErr_SetObject(PyExc_OSError, py::make_tuple(errnum, error, path).ptr());
                throw py::error_already_set();
            }
            return;
        }
        if (PyObject_HasAttrString(o, "read")) {
            m_keep = py::reinterpret_borrow<py::object>(o);
            bool regular = false;
            if (py::hasattr(data, "seekable")) regular = py::bool_(data.attr("seekable")());
            std::string name = "<file>";
            if (py::hasattr(data, "name")) name = py::str(data.attr("name"));
            m_file.Open(
                name, [this](char* buffer, size_t size) { return ReadObject(buffer, size); }, regular);
            return;
        }
        throw py::type_error("data: expected a text (str or bytes), a path (os.PathLike) or a binary file object");
    }

    InputFile& File() { return m_file; }

    // A Python error met while reading, raised once the GIL is held again.
    void RaiseIfFailed() {
        // Clears m_pending before throwing, so one failure is reported once. ReadObject stores the
        // error instead of throwing because it is called from inside the library's reading, where
        // the failure is passed on as -1.
        if (m_pending) {
            py::error_already_set e = std::move(*m_pending);
            m_pending.reset();
            throw e;
        }
    }

private:
    void Memory(const char* data, size_t size) {
        m_data = data;
        m_size = size;
        m_file.Open(
            "<text>",
            [this](char* buffer, size_t most) {
                // Serves the text in blocks of the size asked for. Once m_pos reaches m_size the
                // copy is empty and the return value 0 marks the end of the input.
                const size_t n = std::min(most, m_size - m_pos);
                std::memcpy(buffer, m_data + m_pos, n);
                m_pos += n;
                return long(n);
            },
            true);
    }

    long ReadObject(char* buffer, size_t size) {
        // The converting thread runs without the GIL and takes it back for each block. It may hold
        // the phone's lock at this point, so no other thread may wait for that lock while it holds
        // the GIL.
        py::gil_scoped_acquire gil;
        try {
            py::object chunk = m_keep.attr("read")(size);
            if (!PyBytes_Check(chunk.ptr())) {
                if (PyByteArray_Check(chunk.ptr()))
                    chunk = py::bytes(chunk);
                else
                    throw py::type_error(
                        "data: the file object's read() must give bytes (open the file in binary mode)");
            }
            // read() of a foreign object may return more than it was asked for; the limit keeps
            // memcpy within the library's buffer.
            const size_t n = std::min(size, size_t(PyBytes_GET_SIZE(chunk.ptr())));
            std::memcpy(buffer, PyBytes_AS_STRING(chunk.ptr()), n);
            return long(n);
        } catch (py::error_already_set& e) {
            m_pending.emplace(std::move(e));
        } catch (const py::builtin_exception& e) {
            // pybind11's own exceptions, such as the type_error above, are C++ objects without a
            // Python error set. set_error() creates that error, and the default constructor of
            // error_already_set then fetches it into m_pending.
            e.set_error();
            m_pending.emplace();
        }
        // Set after the Python calls, which may change errno themselves. The stored Python
        // exception is the one the user sees, as RaiseIfFailed runs before an OSError is made from
        // this value.
        errno = EIO;
        return -1;
    }

    py::object m_keep;
    const char* m_data = nullptr;
    size_t m_size = 0, m_pos = 0;
    InputFile m_file;
    std::optional<py::error_already_set> m_pending;
};

// --- the phone --------------------------------------------------------------

std::string OptionalText(const py::object& value) {
    if (value.is_none()) return "";
    if (py::hasattr(value, "__fspath__")) return py::str(py::module_::import("os").attr("fspath")(value));
    return py::str(value);
}

// Items of a text, at most 256 or 4 MB of their texts at a time, without
// the GIL; false when the text has no more.
bool ReadBatch(Converter& converter, ConverterReader& reader, std::vector<ConverterReader::Item>& batch) {
    ConverterScope scope(converter);
    std::uint64_t bytes = 0;
    ConverterReader::Item item;
    // Both limits are tested before an item is read, so a batch can exceed 4 MB by its last item:
    // after 3 MB a further 10 MB item still joins, and then the batch ends. A large item therefore
    // makes a small batch. The caller must have released the GIL, because the scope is opened
    // here.
    while (batch.size() < 256 && bytes < (std::uint64_t(4) << 20)) {
        if (!reader.Next(item)) return false;
        bytes += item.size;
        batch.push_back(std::move(item));
    }
    return true;
}

void FinishText(ConverterReader& reader, Input& input, ItemKind kind, py::list* losses);

class PyPhone;

// The items of a text read for a phone, a batch at a time with the GIL
// released.
class Reading {
public:
    Reading(PyPhone& phone, py::handle data, ItemKind kind, bool report, bool strict);
    // The next item's record (None when strict is off and it failed), or
    // nothing at the end.
    bool Next(py::object& record, py::list* losses);

private:
    void Fill();
    void Finish(py::list* losses);

    // A reference, so the phone must outlive the Reading: Read keeps it for the length of a call,
    // and PyItems holds the Python object.
    PyPhone& m_phone;
    // Declared before m_reader, which is built on this input's file. Members are constructed in
    // this order and destroyed in reverse, so the reader does not outlive its input.
    Input m_input;
    ItemKind m_kind;
    bool m_report, m_strict;
    ConverterReader m_reader;
    std::vector<ConverterReader::Item> m_batch;
    size_t m_next = 0;
    // m_ended means the reader has no further items, though m_batch may still hold some to hand
    // out. m_finished keeps the closing work, with its warnings, from running twice when next() is
    // called again after the end.
    bool m_ended = false, m_finished = false;
};

class PyPhone {
public:
    // Translates the Python arguments into the options of the core, mostly as text, and reports a
    // bad combination under the Python argument's name. None leaves an option empty; for config it
    // selects the default path.
    PyPhone(const py::object& model, const py::object& family, const py::object& config, const py::object& devinf,
            const py::object& profile, const py::object& tz, const py::object& now, const py::object& orderedEmail,
            std::uint64_t maxItemBytes) {
        ConverterOptions o;
        o.phone.model = OptionalText(model);
        // An integer family is passed on as its decimal text, so numbers and names take the same
        // way through the core's own parsing.
        if (PyLong_Check(family.ptr()))
            o.phone.family = std::to_string(family.cast<long long>());
        else
            o.phone.family = OptionalText(family);
        o.phone.configPath = config.is_none() ? DefaultConfigurationPath() : OptionalText(config);
        o.phone.devinfPath = OptionalText(devinf);
        o.phone.profilePath = OptionalText(profile);
        if (!o.phone.devinfPath.empty() && !o.phone.profilePath.empty())
            RaiseSetup({"profile", "give devinf= or profile=, not both"});
        o.tz = OptionalText(tz);
        // A datetime is written in the form the core reads as a text. Its tzinfo is not consulted:
        // the clock fields count as local time.
        if (PyDateTime_Check(now.ptr()))
            o.now = DateText(PyDateTime_GET_YEAR(now.ptr()), PyDateTime_GET_MONTH(now.ptr()),
                             PyDateTime_GET_DAY(now.ptr()), PyDateTime_DATE_GET_HOUR(now.ptr()),
                             PyDateTime_DATE_GET_MINUTE(now.ptr()), PyDateTime_DATE_GET_SECOND(now.ptr()), true);
        else
            o.now = OptionalText(now);
        if (!orderedEmail.is_none()) {
            const long long v = orderedEmail.cast<long long>();
            if (v != 0 && v != 1) RaiseSetup({"ordered_email", "expected 0 or 1"});
            o.phone.orderedEmail = int(v);
        }
        if (maxItemBytes == 0) RaiseSetup({"max_item_bytes", "expected a positive number of bytes"});
        o.maxItemBytes = maxItemBytes;
        std::vector<std::string> warnings;
        PhoneSetupError error;
        bool ok;
        {
            // Setup runs without the GIL. Its warnings and its error come back as plain data and
            // are raised below, once the GIL is held again.
            py::gil_scoped_release release;
            ok = m_converter->Setup(o, warnings, error);
        }
        // Warnings are given even when the setup failed, and before its error, as they may help to
        // explain it. With a filter that makes warnings errors, the first one ends the
        // construction instead.
        for (const std::string& w : warnings) Warn(w);
        if (!ok) {
            // The core names the option with a hyphen; the exception should name the Python
            // argument.
            if (error.option == "ordered-email") error.option = "ordered_email";
            RaiseSetup(error);
        }
    }

    ~PyPhone() {
        // Another thread may convert holding the scope and waiting for the GIL.
        py::gil_scoped_release release;
        // Reset by hand inside the released section. Left to the member's own destruction, the
        // converter would go after the GIL was taken back, and waiting for its lock there could
        // block both threads.
        m_converter.reset();
    }
    PyPhone(const PyPhone&) = delete;
    PyPhone& operator=(const PyPhone&) = delete;

    Converter& Core() { return *m_converter; }

    // Checks that the phone can convert this kind. A failure is reported under devinf, whatever
    // option the core named.
    void Ready(ItemKind kind) {
        PhoneSetupError error;
        if (!m_converter->Ready(kind, error)) {
            error.option = "devinf";
            RaiseSetup(error);
        }
    }

    // Collects everything a Reading yields. The losses list is passed along only when a report is
    // wanted; it then also receives the rows found after the last item, which Finish adds.
    py::object Read(py::handle data, const std::string& kindName, bool report, bool strict) {
        const ItemKind kind = KindOf(kindName);
        Reading reading(*this, data, kind, report, strict);
        py::list records, losses;
        py::object record;
        while (reading.Next(record, report ? &losses : nullptr)) records.append(record);
        if (report) return py::make_tuple(records, losses);
        return records;
    }

    py::object Write(py::handle records, const std::string& kindName, bool strict, bool binary) {
        const ItemKind kind = KindOf(kindName);
        Ready(kind);
        RecordBatches batches(records);
        std::vector<RecordBatches::Record> batch;
        std::string text, error;
        std::optional<size_t> failed;
        bool invalid = false;
        size_t first = 0;
        // Alternates between two phases: Next collects up to 256 records with the GIL held, then
        // the block below writes them without it. The texts are appended to one string in input
        // order, and the loop ends at the first failure that counts.
        while (!failed && batches.Next(batch, first, true)) {
            std::vector<std::string> skipped;
            {
                py::gil_scoped_release release;
                // Declared after release, so it is destroyed first: the phone's lock is given up
                // before the GIL is taken back. The reverse order could deadlock with a thread
                // that has the GIL and wants the lock.
                ConverterScope scope(*m_converter);
                for (size_t i = 0; i < batch.size(); ++i) {
                    std::string why;
                    bool recordInvalid = false;
                    const RecordBatches::Record& r = batch[i];
                    if (r.isText ? m_converter->WriteJsonText(kind, r.text, r.path, text, why, recordInvalid)
                                 : m_converter->Write(kind, r.tree, r.path, text, why, recordInvalid))
                        continue;
                    // An invalid record stops the call even with strict off, since it is the
                    // caller's mistake. A valid record that the library does not convert stops it
                    // only in strict mode; otherwise it is noted and left out.
                    if (recordInvalid || strict) {
                        // Nothing may be raised here, as the GIL is not held. The index, the
                        // reason and the kind of failure are kept in locals and raised after the
                        // loop. The index counts over the whole input: entry 4 of the second batch
                        // is 260.
                        failed = first + i;
                        error = why;
                        invalid = recordInvalid;
                        break;
                    }
                    skipped.push_back("item " + std::to_string(first + i) + ": " + why);
                }
            }
            for (const std::string& s : skipped) Warn(s);
        }
        if (failed) {
            if (invalid) RaiseRecordError(error, batches.IndexOf(*failed));
            Raise(TheClasses().notConverted, py::make_tuple("item " + std::to_string(*failed) + ": " + error),
                  py::dict(py::arg("index") = *failed, py::arg("line") = py::none(), py::arg("cause") = error));
        }
        if (binary) return py::bytes(text);
        // Bytes that are not UTF-8 become surrogates instead of an error. Passing the string back
        // to read restores the same bytes.
        PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "surrogateescape");
        if (decoded == nullptr) throw py::error_already_set();
        return py::reinterpret_steal<py::object>(decoded);
    }

    py::object Check(py::handle records, const std::string& kindName, bool summary) {
        const ItemKind kind = KindOf(kindName);
        Ready(kind);
        RecordBatches batches(records);
        std::vector<RecordBatches::Record> batch;
        std::vector<ItemLoss> report;
        std::string error;
        std::optional<size_t> failed;
        size_t first = 0;
        // Asks for trees, not texts, because the core's Check takes a JSON value. One ItemLoss per
        // record is kept until the end, so memory grows with the number of records, unlike the
        // batches themselves.
        while (!failed && batches.Next(batch, first, false)) {
            py::gil_scoped_release release;
            ConverterScope scope(*m_converter);
            for (size_t i = 0; i < batch.size(); ++i) {
                ItemLoss item;
                // False stops the whole check and is raised below as a RecordError. A record that
                // is valid but was not converted is part of the report instead.
                if (!m_converter->Check(kind, batch[i].tree, batch[i].path, first + i, item, error)) {
                    failed = first + i;
                    break;
                }
                report.push_back(std::move(item));
            }
        }
        if (failed) RaiseRecordError(error, batches.IndexOf(*failed));
        return LossResult(report, summary);
    }

    static py::object LossResult(const std::vector<ItemLoss>& report, bool summary) {
        py::object json = JsonObject(LossJson(report));
        if (summary) return py::make_tuple(json["items"], json["summary"]);
        return json["items"];
    }

    std::string Repr() const {
        const ConverterOptions& o = m_converter->Options();
        std::string out = "pimconv.Phone(";
        // Adds key=value with the value in Python's quoting and skips empty ones. The comma
        // depends on whether something follows the opening parenthesis yet, so the first entry
        // gets none.
        auto add = [&](const char* key, const std::string& value) {
            if (value.empty()) return;
            if (out.back() != '(') out += ", ";
            out += key;
            out += "=";
            out += py::repr(py::str(value)).cast<std::string>();
        };
        add("model", o.phone.model);
        // The family in use as the converter knows it, shown even when the phone was given by its
        // model.
        add("family", FamilyName(m_converter->Family()));
        add("devinf", o.phone.devinfPath);
        add("profile", o.phone.profilePath);
        add("tz", o.tz);
        add("now", o.now);
        return out + ")";
    }

    py::object Model() const {
        const std::string& m = m_converter->Options().phone.model;
        return m.empty() ? py::object(py::none()) : py::object(py::str(m));
    }
    std::string Family() const { return FamilyName(m_converter->Family()); }

private:
    std::unique_ptr<Converter> m_converter = std::make_unique<Converter>();
};

// The reader is built on the phone's converter and on the file inside m_input, so the phone and
// this object must both stay in place. Whether the phone suits the kind is checked at the end of
// construction, before any item is read.
Reading::Reading(PyPhone& phone, py::handle data, ItemKind kind, bool report, bool strict)
    : m_phone(phone),
      m_input(data),
      m_kind(kind),
      m_report(report),
      m_strict(strict),
      m_reader(phone.Core(), kind, m_input.File(), report) {
    phone.Ready(kind);
}

void Reading::Fill() {
    m_batch.clear();
    m_next = 0;
    {
        py::gil_scoped_release release;
        // False from ReadBatch means that the input has ended, not that the batch is empty: the
        // last items may have come with the same call.
        m_ended = !ReadBatch(m_phone.Core(), m_reader, m_batch);
    }
    // Raised as soon as the GIL is back, so an exception from the file object's read() reaches the
    // caller before the items of that batch are handed out.
    m_input.RaiseIfFailed();
}

// The end of a text read: a failed read raised, the notes warned.
void FinishText(ConverterReader& reader, Input& input, ItemKind kind, py::list* losses) {
    std::vector<std::string> notes;
    std::string error;
    std::vector<ReadLoss> trailing;
    const bool read = reader.Finish(notes, error, &trailing);
    // The rows that belong to no further item go to the caller's list before an error can be
    // raised.
    if (losses)
        for (py::handle row : LossRows(trailing)) losses->append(row);
    // Comes before the test of read: when a file object's read() raised, the user should get that
    // exception and not the general OSError made from the reader's message.
    input.RaiseIfFailed();
    if (!read) {
        PyErr_SetObject(PyExc_OSError, py::make_tuple(input.File().ReadErrno(), error).ptr());
        throw py::error_already_set();
    }
    // An input without an item of the kind is no warning: the empty list says so.
    const std::string noItem = NoItemLine(input.File().Name(), kind);
    for (const std::string& note : notes)
        if (note != noItem) Warn(note);
}

void Reading::Finish(py::list* losses) {
    // Set first, so that a warning turned into an error, or a failed read, does not make a later
    // call finish the reader a second time.
    m_finished = true;
    FinishText(m_reader, m_input, m_kind, losses);
}

bool Reading::Next(py::object& record, py::list* losses) {
    // Hands out the current batch, then fills the next one, and at the end finishes once. A filled
    // batch may be empty when the input has just ended, which is why this loops instead of
    // returning right after Fill.
    for (;;) {
        if (m_next < m_batch.size()) {
            ConverterReader::Item& item = m_batch[m_next++];
            if (!item.converted) {
                // m_next has already moved past the item, so the exception concerns this item
                // alone. Its loss rows are not appended in this case; with strict off the item
                // gives None and its rows are kept.
                if (m_strict)
                    Raise(TheClasses().notConverted, py::make_tuple(item.error),
                          py::dict(py::arg("index") = item.index, py::arg("line") = item.line,
                                   py::arg("cause") = item.reason));
                record = py::none();
            } else {
                record = RecordObject(item.record);
                // Drops the item's hold on the library's record once the dict exists, so that a
                // batch does not keep both forms of every record until it is refilled.
                item.record = RecordPointer();
            }
            if (losses)
                for (py::handle row : LossRows(item.losses)) losses->append(row);
            return true;
        }
        if (m_ended) {
            if (!m_finished) Finish(losses);
            return false;
        }
        Fill();
    }
}

// iter_read: one record (or record and its losses) at a time.
class PyItems {
public:
    PyItems(py::object phone, py::handle data, ItemKind kind, bool report, bool strict)
        : m_owner(std::move(phone)),
          m_report(report),
          m_reading(m_owner.cast<PyPhone&>(), data, kind, report, strict) {}
    py::object Next() {
        py::object record;
        // A fresh list for each step. Rows that the closing step adds have no record to go with;
        // they are discarded when StopIteration is thrown.
        py::list losses;
        if (!m_reading.Next(record, m_report ? &losses : nullptr)) throw py::stop_iteration();
        if (m_report) return py::make_tuple(record, losses);
        return record;
    }

private:
    // Must stay declared before m_reading: the Reading refers to the phone inside this object, so
    // the reference has to be taken first and released last.
    py::object m_owner;  // keeps the phone alive
    bool m_report;
    Reading m_reading;
};

py::list Models(const py::object& config) {
    const std::string path = config.is_none() ? DefaultConfigurationPath() : OptionalText(config);
    py::list out;
    // No path given and no default found gives an empty list, not an error.
    if (path.empty()) return out;
    ModelConfiguration configuration;
    std::vector<std::string> warnings;
    std::string error;
    if (!LoadModelConfigurationFile(path, configuration, warnings, error)) RaiseSetup({"config", error});
    for (const std::string& w : warnings) Warn(w);
    // Warnings come before the first listing is built, so a filter that makes them errors ends the
    // call without a partial result.
    for (const ModelListing& listing : ListModels(configuration)) out.append(JsonObject(ModelListingJson(listing)));
    return out;
}

// The exception and warning classes, with their members.
const char* const kClasses = R"(
class Error(Exception):
    """Every error of pimconv."""

class SetupError(Error):
    """A phone could not be set up: option names the argument at fault
    (None for a file's own error, which the message names), reason is
    the message without it."""
    def __init__(self, message, option=None, reason=None):
        super().__init__(message)
        self.option = option
        self.reason = message if reason is None else reason

class RecordError(Error):
    """A record is not valid for its kind: path is the JSON path of the bad
    member ("/3/birthday"), index the record's place in the list (None for
    a lone record), reason what is wrong."""
    def __init__(self, message, path="/", reason=None, index=None):
        super().__init__(message)
        self.path = path
        self.reason = message if reason is None else reason
        self.index = index

class NotConverted(Error):
    """An item the library did not convert: index from 0, line its first
    line in the input (None for a record written), cause why."""
    def __init__(self, message, index=0, line=None, cause=None):
        super().__init__(message)
        self.index = index
        self.line = line
        self.cause = message if cause is None else cause

class ConversionWarning(UserWarning):
    """Something worth knowing that stopped nothing: components of another
    kind skipped, an input not read to its end, a configuration warning."""

Error.__module__ = SetupError.__module__ = RecordError.__module__ = "pimconv"
NotConverted.__module__ = ConversionWarning.__module__ = "pimconv"
)";

// The data beside an installed module: PREFIX/share/pimconv above it.
void FindInstalledData(const py::module_& m) {
    // Purely a convenience: a missing __file__ attribute or a file system error is swallowed, no
    // fallback directory is set, and the import goes on.
    try {
        std::filesystem::path dir =
            std::filesystem::path(py::str(m.attr("__file__")).cast<std::string>()).parent_path();
        // Climbs from the module's own directory through at most five levels. A module in
        // /usr/lib/python3/dist-packages finds /usr/share/pimconv on the fourth, after
        // dist-packages, python3 and lib. The capability file serves as the mark of a real data
        // directory, so an unrelated share/pimconv is passed over.
        for (int i = 0; i < 5 && !dir.empty(); ++i, dir = dir.parent_path()) {
            const std::filesystem::path data = dir / "share" / "pimconv";
            std::error_code ec;
            if (std::filesystem::exists(data / "config" / "capability-full.xml", ec)) {
                SetDataDirectoryFallback(data.string());
                return;
            }
            // The root directory is its own parent; without this the remaining rounds would test
            // it again.
            if (dir == dir.parent_path()) break;
        }
    } catch (const std::exception&) {}
}

}  // namespace

PYBIND11_MODULE(pimconv, m) {
    // Loads the table of functions behind the PyDateTime macros. The type checks and the datetime
    // constructor used above go through PyDateTimeAPI and would follow a null pointer without it.
    PyDateTime_IMPORT;
    if (PyDateTimeAPI == nullptr) throw py::error_already_set();
    m.doc() =
        "Personal-information records <-> vCard 2.1 / vCalendar 1.0 text for mobile phones.\n\n"
        "A Phone is a model of the model configuration, or a family, with the phone's\n"
        "capabilities (a SyncML DevInf document) or its device profile. Records are dicts\n"
        "with the keys of the record JSON; dates are datetime.datetime (None for no date,\n"
        "\"invalid\" and \"empty\" for the two non-valid statuses), flags and codes ints.\n\n"
        "    old = pimconv.Phone(model=\"Demo-F4\")\n"
        "    contacts = old.read(data, kind=\"contact\")\n"
        "    text = pimconv.Phone(model=\"Sample-ShortName\").write(contacts, kind=\"contact\")\n";

    // Runs the class definitions in the module's own namespace, which makes them attributes such
    // as pimconv.Error. The handles are taken from there right after, before any binding can be
    // called.
    py::exec(kClasses, m.attr("__dict__"));
    Classes& c = TheClasses();
    c.error = m.attr("Error");
    c.setupError = m.attr("SetupError");
    c.recordError = m.attr("RecordError");
    c.notConverted = m.attr("NotConverted");
    c.warning = m.attr("ConversionWarning");
    FindInstalledData(m);

    // Has no constructor for Python: objects of this type come from Phone.iter_read. It returns
    // itself from __iter__, so it can be walked through once.
    py::class_<PyItems>(m, "Items", "The records of a phone text, one at a time (see Phone.iter_read).")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &PyItems::Next);

    py::class_<PyPhone>(m, "Phone",
                        "A phone: its model configuration, model or family, and capabilities or profile.\n\n"
                        "model: a model name; with a model of the configuration's \"models\" the family and\n"
                        "    the ordered e-mail setting come from there.\n"
                        "family: PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP, or its number.\n"
                        "config: the model configuration JSON (default: the data directory's\n"
                        "    config/example.json, as the tool).\n"
                        "devinf: a SyncML DevInf document of the phone (default: config/capability-full.xml).\n"
                        "profile: a device profile JSON (the profile-driven converters); not with devinf.\n"
                        "tz: the host's time zone, a tzdata name (default: the system zone).\n"
                        "now: a fixed clock, a datetime or YYYY-MM-DDTHH:MM:SS local time.\n"
                        "ordered_email: 0 or 1, over the catalogue's.\n"
                        "max_item_bytes: the largest item read (default 64 MB).\n\n"
                        "Threads: phones on different threads convert at once, each in its own model,\n"
                        "zone and clock (the GIL is released meanwhile). One phone is used by one\n"
                        "thread at a time: threads that share one take turns.\n\n"
                        "Raises SetupError with the option at fault.")
        .def(py::init<const py::object&, const py::object&, const py::object&, const py::object&, const py::object&,
                      const py::object&, const py::object&, const py::object&, std::uint64_t>(),
             py::kw_only(), py::arg("model") = py::none(), py::arg("family") = py::none(),
             py::arg("config") = py::none(), py::arg("devinf") = py::none(), py::arg("profile") = py::none(),
             py::arg("tz") = py::none(), py::arg("now") = py::none(), py::arg("ordered_email") = py::none(),
             py::arg("max_item_bytes") = std::uint64_t(64) << 20)
        .def("read", &PyPhone::Read, py::arg("data"), py::kw_only(), py::arg("kind"), py::arg("report") = false,
             py::arg("strict") = true,
             "The records of a phone text, one dict per item, in item order.\n\n"
             "data: the text (str or bytes), a path (os.PathLike: a str is a text, not a path),\n"
             "    or a binary file object, read in blocks.\n"
             "kind: \"contact\", \"event\", \"task\" or \"memo\". A calendar gives one item per\n"
             "    component of the kind; the others are skipped with a ConversionWarning.\n"
             "report: also return the lines whose value arrived in no member: (records, losses),\n"
             "    the rows of `pimconv import --report-json` (item, line, property, value, reason, why).\n"
             "strict: raise NotConverted for an item the library did not convert; with False the\n"
             "    item gives None, so that records[i] stays item i.")
        .def(
            "iter_read",
            [](py::object self, py::handle data, const std::string& kind, bool report, bool strict) {
                // Everything up to the first item happens here and not at the first next(): an
                // unknown kind, a file that does not open or an unsuitable phone raises from
                // iter_read itself. self is passed as an object so that PyItems can keep the phone
                // alive.
                return std::make_unique<PyItems>(self, data, KindOf(kind), report, strict);
            },
            py::arg("data"), py::kw_only(), py::arg("kind"), py::arg("report") = false, py::arg("strict") = true,
            "As read, one record at a time: memory stays bounded by the largest item, not the input.\n"
            "With report each step gives (record, the report's rows up to and with that item); rows of\n"
            "text after the last item come with read(report=True) only.")
        .def("write", &PyPhone::Write, py::arg("records"), py::kw_only(), py::arg("kind"), py::arg("strict") = true,
             py::arg("binary") = false,
             "The phone's text for one record (a dict) or an iterable of them, items one after\n"
             "another as `pimconv export` writes them. A record may leave members out.\n\n"
             "Raises RecordError (the JSON path of the bad member) for a record that is not\n"
             "valid, NotConverted for one the library did not convert (with strict=False it is\n"
             "left out with a ConversionWarning). A text that is not UTF-8 is decoded with\n"
             "surrogateescape; binary=True gives the bytes.")
        .def("check", &PyPhone::Check, py::arg("records"), py::kw_only(), py::arg("kind"), py::arg("summary") = false,
             "What this phone would not receive of each record: the items of `pimconv check --json`\n"
             "(index, where, converted, error, readLosses, fields with field, loss, sent, received,\n"
             "...). Each record (a dict, or an iterable of them) is written with this phone's writer\n"
             "and read back with its reader.\n"
             "summary=True returns (items, summary). Raises RecordError for a record not valid.")
        .def_property_readonly("model", &PyPhone::Model, "The model name, or None.")
        .def_property_readonly("family", &PyPhone::Family, "The family's name (PHONE_FAMILY_4, ...).")
        .def("__repr__", &PyPhone::Repr);

    m.def("models", &Models, py::arg("config") = py::none(),
          "The models of a model configuration's catalogue (default: config/example.json of the data\n"
          "directory), as `pimconv models --json` lists them: dicts with name, family, orderedEmail,\n"
          "devinfNames, groups and predicates.");
}
