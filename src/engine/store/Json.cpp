/*
 * Turns record fields into JSON text and back, leaving parsing and difficult strings to
 * nlohmann::json. The writer appends straight to the caller's string, and one flag, first_,
 * decides where commas go at every depth. Reading starts with JsonDocument, which parses the text
 * and owns the resulting tree; JsonReader then looks up each field by name in one object of that
 * tree. Nodes cross the header as const void* and are cast back here. A field that cannot be read
 * goes into a list of missing names, which JsonRead::Has later searches.
 */
#include "store/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Compat.h"  // <charconv>, floating point too

#include <nlohmann/json.hpp>

namespace dm {
namespace {

using nlohmann::json;

// The pointer must really be a json node, as those from Root() and Member() are; the cast checks
// nothing.
const json& Value(const void* node) {
    return *static_cast<const json*>(node);
}

void AppendInt(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buf[32];
    // A whole number comes out without a decimal point, 5.0f as "5", and parses as an integer;
    // ReadFloat therefore accepts any kind of number.
    char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    // Numbers are read back through a double. For a rare few floats (±7.038531e-26) that
    // rounds the shortest text twice, onto a neighbour; those get the double's shortest text,
    // which reads back exactly.
    double parsed = 0;
    std::from_chars(buf, end, parsed);
    if (static_cast<float>(parsed) != value) {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value)).ptr;
    }
    out.append(buf, end);
}

void AppendString(std::string& out, std::string_view text) {
    // Empty text counts as plain and is written as "".
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80;
    });
    if (!plain) {
        // Control characters need \u escapes and bytes that are not UTF-8 need replacing, or
        // the text would not read back; the library does both.
        out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
        // dump has already put the quotes round the text.
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

bool ReadInt32(const json& j, std::int32_t& out) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test must come first. Otherwise 18446744073709551615 would turn into -1 as an
    // int64 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    // A number with a fraction or exponent is refused even when whole, such as 3.0.
    return false;
}

bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Numbers up to half a step above the largest float still round to it; beyond that
    // they would be infinite, which is not a value the writer ever produces.
    constexpr double kMax = std::numeric_limits<float>::max();
    // Floats just below the largest are 2^104 apart, so half a step is 2^103. The limit itself is
    // excluded, since that tie rounds to infinity.
    const double limit = kMax + std::ldexp(1.0, 103);
    if (!(std::fabs(d) < limit)) return false;
    // The writer's own text for the largest float, 3.4028235e+38, lies slightly above it as a
    // double, so it is brought back to the maximum with its sign kept.
    out = std::fabs(d) > kMax ? std::copysign(static_cast<float>(kMax), static_cast<float>(d))
                              : static_cast<float>(d);
    return true;
}

template <class T, class ReadOne>
bool ReadArray(const json& j, std::vector<T>& out, ReadOne readOne) {
    if (!j.is_array()) return false;
    // Elements go into a separate vector, so one bad element leaves the caller's values untouched.
    // An empty array succeeds and empties them.
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!readOne(j[i], values[i])) return false;
    }
    out = std::move(values);
    return true;
}

}  // namespace

// ---- writing

void JsonWriter::Key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendString(out_, name);
    out_ += ':';
}

void JsonWriter::Open() {
    out_ += '{';
    // Key has just cleared the flag for a nested record's own name; setting it again keeps a comma
    // from following the new brace.
    first_ = true;
}

void JsonWriter::Close() {
    out_ += '}';
    // The closed object is itself an entry of whatever encloses it, so the next key there needs a
    // comma, even after an empty object: {"a":{},"b":1}.
    first_ = false;
}

void JsonWriter::operator()(std::string_view name, std::int32_t value) {
    Key(name);
    AppendInt(out_, value);
}

void JsonWriter::operator()(std::string_view name, float value) {
    Key(name);
    AppendFloat(out_, value);
}

void JsonWriter::operator()(std::string_view name, bool value) {
    Key(name);
    out_ += value ? "true" : "false";
}

void JsonWriter::operator()(std::string_view name, const std::string& value) {
    Key(name);
    AppendString(out_, value);
}

void JsonWriter::operator()(std::string_view name, const std::vector<std::int32_t>& values) {
    Key(name);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Elements take their commas from the index; first_ stays false from Key, ready for the
        // next member.
        if (i) out_ += ',';
        AppendInt(out_, values[i]);
    }
    out_ += ']';
}

void JsonWriter::operator()(std::string_view name, const std::vector<float>& values) {
    Key(name);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out_ += ',';
        AppendFloat(out_, values[i]);
    }
    out_ += ']';
}

void JsonWriter::operator()(std::string_view name, const Vec3Int& value) {
    Key(name);
    out_ += "{\"x\":";
    AppendInt(out_, value.x);
    out_ += ",\"y\":";
    AppendInt(out_, value.y);
    out_ += ",\"z\":";
    AppendInt(out_, value.z);
    out_ += '}';
}

// ---- parsing

struct JsonDocument::Tree {
    json value;
};

JsonDocument::JsonDocument(std::string_view text) noexcept {
    try {
        auto tree = std::make_unique<Tree>();
        // Without exceptions a text that is not JSON parses to a "discarded" value.
        tree->value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        // Assigned only after parsing, so an exception leaves no tree, and IsObject() then answers
        // false just as it does for discarded text.
        tree_ = std::move(tree);
    } catch (...) {
        tree_.reset();
    }
}

// Defined here because unique_ptr needs the complete Tree to delete it.
JsonDocument::~JsonDocument() = default;

bool JsonDocument::IsObject() const {
    return tree_ && tree_->value.is_object();
}

const void* JsonDocument::Root() const {
    return tree_ ? &tree_->value : nullptr;
}

bool JsonRead::Has(std::string_view field) const {
    if (!parsed) return false;
    // With "outer" missing, "outer.inner" is missing too, but "outers" is not, because the
    // character after the match must be a dot. A name the record never declared counts as present.
    return std::none_of(missing.begin(), missing.end(), [field](const std::string& m) {
        return field == m ||
               (field.size() > m.size() && field.starts_with(m) && field[m.size()] == '.');
    });
}

// ---- reading

namespace {

const json* Find(const void* object, std::string_view name) {
    const json& o = Value(object);
    const auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}

}  // namespace

void JsonReader::Missing(std::string_view name) {
    // The prefix already ends in a dot when nested: "outer." plus "inner".
    std::string full = prefix_;
    full += name;
    missing_.push_back(std::move(full));
}

const void* JsonReader::Member(std::string_view name) {
    const json* j = Find(object_, name);
    if (j && j->is_object()) return j;
    // The nested record is then not visited, so this one name stands for all its members.
    Missing(name);
    return nullptr;
}

void JsonReader::operator()(std::string_view name, std::int32_t& value) {
    const json* j = Find(object_, name);
    // ReadInt32 assigns only on success, which is what preserves the old value on failure.
    if (!j || !ReadInt32(*j, value)) Missing(name);
}

void JsonReader::operator()(std::string_view name, float& value) {
    const json* j = Find(object_, name);
    if (!j || !ReadFloat(*j, value)) Missing(name);
}

void JsonReader::operator()(std::string_view name, bool& value) {
    const json* j = Find(object_, name);
    if (j && j->is_boolean()) {
        value = j->get<bool>();
    } else {
        Missing(name);
    }
}

void JsonReader::operator()(std::string_view name, std::string& value) {
    const json* j = Find(object_, name);
    if (j && j->is_string()) {
        value = j->get_ref<const std::string&>();
    } else {
        Missing(name);
    }
}

void JsonReader::operator()(std::string_view name, std::vector<std::int32_t>& values) {
    const json* j = Find(object_, name);
    if (!j || !ReadArray(*j, values, ReadInt32)) Missing(name);
}

void JsonReader::operator()(std::string_view name, std::vector<float>& values) {
    const json* j = Find(object_, name);
    if (!j || !ReadArray(*j, values, ReadFloat)) Missing(name);
}

void JsonReader::operator()(std::string_view name, Vec3Int& value) {
    // All three or nothing: half a position is not a position.
    const json* j = Find(object_, name);
    Vec3Int v{};
    // The lambda runs only once j is known to be an object. A bad coordinate reports the whole
    // field, "pos" rather than "pos.x".
    const bool ok = j && j->is_object() && [&] {
        const json* x = Find(j, "x");
        const json* y = Find(j, "y");
        const json* z = Find(j, "z");
        return x && y && z && ReadInt32(*x, v.x) && ReadInt32(*y, v.y) && ReadInt32(*z, v.z);
    }();
    if (ok) {
        value = v;
    } else {
        Missing(name);
    }
}

}  // namespace dm
