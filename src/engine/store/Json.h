#pragma once
// Plain records as compact JSON text: one member per field, in the order the record declares
// them. A record declares its fields once, with a free function found by argument-dependent
// lookup that serves both the writer (const record) and the reader (mutable record):
//
//     struct Save { std::vector<std::int32_t> effSave; };
//     template <class V, class R> requires std::same_as<std::remove_const_t<R>, Save>
//     void Visit(V& v, R& r) { v("effSave", r.effSave); }
//
// Field types: std::int32_t, float, bool, std::string, std::vector<std::int32_t>,
// std::vector<float>, Vec3Int (written {"x":..,"y":..,"z":..}) and nested records; the writer
// also takes a std::vector of records. Any other field type is a compile error rather than a
// silent conversion.
//
// Reading never throws and never trusts the text: what the player's file holds may be old, cut
// short or edited by hand. A field that is absent or of the wrong type is reported and keeps
// the value it had, so a record filled with defaults before reading stays usable.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "math/Types.h"

namespace dm {

class JsonWriter;

// Anything with a Visit overload: written as a JSON object, recursively.
template <class R>
concept JsonRecord = requires(JsonWriter& w, const R& r) {
    Visit(w, r);
};

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void operator()(std::string_view name, std::int32_t value);
    // Shortest text that reads back to the same float; NaN and infinities, which JSON cannot
    // hold, are written as null (and so read back as missing).
    void operator()(std::string_view name, float value);
    void operator()(std::string_view name, bool value);
    void operator()(std::string_view name, const std::string& value);
    void operator()(std::string_view name, const std::vector<std::int32_t>& values);
    void operator()(std::string_view name, const std::vector<float>& values);
    void operator()(std::string_view name, const Vec3Int& value);

    template <JsonRecord R>
    void operator()(std::string_view name, const R& record) {
        Key(name);
        Object(record);
    }

    // A list of records: an array of objects (written only; a reader takes no such field).
    template <JsonRecord R>
    void operator()(std::string_view name, const std::vector<R>& records) {
        Key(name);
        out_ += '[';
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i) out_ += ',';
            Object(records[i]);
        }
        out_ += ']';
        first_ = false;
    }

    // Catches field types that would otherwise convert to one of the above.
    template <class T>
    void operator()(std::string_view name, const T& value) = delete;

    template <JsonRecord R>
    void Object(const R& record) {
        Open();
        Visit(*this, record);
        Close();
    }

private:
    void Key(std::string_view name);
    void Open();
    void Close();

    std::string& out_;
    bool first_ = true;  // no member yet in the innermost open object
};

template <JsonRecord R>
std::string ToJson(const R& record) {
    std::string out;
    JsonWriter(out).Object(record);
    return out;
}

struct JsonRead {
    bool parsed = false;               // the text was a JSON object
    std::vector<std::string> missing;  // fields absent or of the wrong type (left unchanged);
                                       // a nested record's members as "outer.inner"
    bool complete() const { return parsed && missing.empty(); }
    // Parsed, and neither the field nor a record enclosing it ("outer" of "outer.inner") is
    // missing.
    bool Has(std::string_view field) const;
};

// The parsed text, kept opaque so the parser stays out of headers.
class JsonDocument {
public:
    explicit JsonDocument(std::string_view text) noexcept;
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    bool IsObject() const;
    const void* Root() const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

class JsonReader {
public:
    // `object` is an object value of a JsonDocument, which must outlive the reader.
    JsonReader(const void* object, std::string prefix, std::vector<std::string>& missing)
        : object_(object), prefix_(std::move(prefix)), missing_(missing) {}

    void operator()(std::string_view name, std::int32_t& value);
    void operator()(std::string_view name, float& value);
    void operator()(std::string_view name, bool& value);
    void operator()(std::string_view name, std::string& value);
    void operator()(std::string_view name, std::vector<std::int32_t>& values);
    void operator()(std::string_view name, std::vector<float>& values);
    void operator()(std::string_view name, Vec3Int& value);

    template <JsonRecord R>
    void operator()(std::string_view name, R& record) {
        if (const void* inner = Member(name)) {
            JsonReader nested(inner, prefix_ + std::string(name) + '.', missing_);
            Visit(nested, record);
        }
    }

    template <class T>
    void operator()(std::string_view name, T& value) = delete;

private:
    // The member `name` when it is an object, else nullptr with `name` reported missing.
    const void* Member(std::string_view name);
    void Missing(std::string_view name);

    const void* object_;
    std::string prefix_;
    std::vector<std::string>& missing_;
};

template <JsonRecord R>
JsonRead FromJson(std::string_view text, R& record) {
    JsonRead result;
    try {
        const JsonDocument doc(text);
        if (!doc.IsObject()) return result;
        result.parsed = true;
        JsonReader reader(doc.Root(), {}, result.missing);
        Visit(reader, record);
    } catch (...) {
        // Only running out of memory gets here; the record may be part read, so say so.
        result.parsed = false;
    }
    return result;
}

}  // namespace dm
