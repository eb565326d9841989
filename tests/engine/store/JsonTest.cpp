/*
 * Pins down how records are turned into JSON text and back, including what happens to a record
 * when the text is wrong. Each record type here has a Visit overload that names its fields; ToJson
 * and FromJson both walk a record through it, so one list of fields serves both directions.
 * FromJson fills the record passed in and returns a JsonRead that tells whether the text parsed
 * and which fields were missing. The rule behind most of the reading tests is that a field without
 * a usable value keeps the one it had.
 */
#include "store/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dm {
namespace {

// Equality is defaulted so that a test can compare whole records and notice a change in a field it
// did not think of.
struct Inner {
    std::int32_t depth = 0;
    std::vector<float> speeds;
    friend bool operator==(const Inner&, const Inner&) = default;
};

// Taking R by deduction and stripping const lets this one overload accept a const record for
// writing and a mutable one for reading. The constraint keeps it apart from the other Visit
// templates. The order of the calls is the order of the members in the written text.
template <class V, class R>
requires std::same_as<std::remove_const_t<R>, Inner>
void Visit(V& v, R& r) {
    v("depth", r.depth);
    v("speeds", r.speeds);
}

// One field of every kind, a nested record among them rather than only at the end.
struct Sample {
    std::int32_t count = 0;
    float ratio = 0;
    Inner inner;
    bool on = false;
    std::string name;
    std::vector<std::int32_t> levels;
    // Written as an object with x, y and z, not as an array.
    Vec3Int at{0, 0, 0};
    friend bool operator==(const Sample&, const Sample&) = default;
};

template <class V, class R>
requires std::same_as<std::remove_const_t<R>, Sample>
void Visit(V& v, R& r) {
    v("count", r.count);
    v("ratio", r.ratio);
    v("inner", r.inner);
    v("on", r.on);
    v("name", r.name);
    v("levels", r.levels);
    v("at", r.at);
}

// With a single field, complete() and Has("levels") must agree, which the table of array cases
// relies on.
struct Levels {
    std::vector<std::int32_t> levels;
};

template <class V, class R>
requires std::same_as<std::remove_const_t<R>, Levels>
void Visit(V& v, R& r) {
    v("levels", r.levels);
}

struct Floats {
    std::vector<float> values;
};

template <class V, class R>
requires std::same_as<std::remove_const_t<R>, Floats>
void Visit(V& v, R& r) {
    v("values", r.values);
}

// Each field differs from its default, so one that is skipped in writing or reading shows up in a
// comparison. The values include a quote that needs escaping and both ends of the int32 range.
Sample Filled() {
    Sample s;
    s.count = -7;
    s.ratio = 0.1f;
    s.inner = {3, {1.5f, -2}};
    s.on = true;
    s.name = "Quay \"3\"";
    s.levels = {std::numeric_limits<std::int32_t>::min(), 0,
                std::numeric_limits<std::int32_t>::max()};
    s.at = {-1, 2, 270};
    return s;
}

// The exact text of Filled(), so the two must be changed together. It is also the input for the
// reading test and for the one that cuts it short.
constexpr const char* kFilledText =
    R"({"count":-7,"ratio":0.1,"inner":{"depth":3,"speeds":[1.5,-2]},"on":true,)"
    R"("name":"Quay \"3\"","levels":[-2147483648,0,2147483647],"at":{"x":-1,"y":2,"z":270}})";

TEST(Json, WritesEveryKindCompactlyInFieldOrder) {
    EXPECT_EQ(ToJson(Filled()), kFilledText);
    EXPECT_EQ(ToJson(Sample{}),
              R"({"count":0,"ratio":0,"inner":{"depth":0,"speeds":[]},"on":false,"name":"",)"
              R"("levels":[],"at":{"x":0,"y":0,"z":0}})");
}

// A list of records, as the play-state dump writes its traffic: written only.
struct Fleet {
    std::vector<Inner> ships;
    // Stands after the list so that the separator following a closed array is checked too.
    std::int32_t after = 0;
};

template <class V, class R>
requires std::same_as<std::remove_const_t<R>, Fleet>
void Visit(V& v, R& r) {
    v("ships", r.ships);
    v("after", r.after);
}

TEST(Json, WritesAListOfRecordsAsAnArrayOfObjects) {
    EXPECT_EQ(ToJson(Fleet{}), R"({"ships":[],"after":0})");
    Fleet two{{{1, {0.5f}}, {2, {}}}, 9};
    EXPECT_EQ(ToJson(two),
              R"({"ships":[{"depth":1,"speeds":[0.5]},{"depth":2,"speeds":[]}],"after":9})");
}

TEST(Json, ReadsWhatItWrites) {
    Sample back;
    const JsonRead read = FromJson(kFilledText, back);
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(back, Filled());
}

TEST(Json, ReadsMembersInAnyOrderAndIgnoresUnknownOnes) {
    Sample back;
    const JsonRead read = FromJson(
        R"({"extra":[1,{"deep":null}],"at":{"z":3,"y":2,"x":1,"w":9},"count":5,"levels":[],)"
        R"("name":"n","on":true,"inner":{"speeds":[],"depth":1,"more":1},"ratio":2})",
        back);
    // Unknown members do not count against completeness, at the top level or inside "at" and
    // "inner".
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(back.count, 5);
    EXPECT_EQ(back.ratio, 2.f);
    EXPECT_EQ(back.inner.depth, 1);
    EXPECT_EQ(back.at, Vec3Int(1, 2, 3));
}

TEST(Json, WritesFloatsInTheirShortestForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.f, "1"},
        {-2.5f, "-2.5"},
        {1e20f, "1e+20"},
        {3.4028235e38f, "3.4028235e+38"},
        {-0.f, "-0.0"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    // Negative zero is written "-0.0" to keep its sign, while plain zero is "0". JSON has no form
    // for NaN or infinity, so these become null. The smallest subnormal is about 1.4e-45, but
    // "1e-45" is already enough to find it again.
    for (const auto& c : cases) {
        EXPECT_EQ(ToJson(Floats{{c.value}}), std::string(R"({"values":[)") + c.text + "]}")
            << c.text;
    }
}

TEST(Json, FloatsReadBackBitForBit) {
    // A spread over every exponent and many mantissas, with both signs, subnormals included.
    Floats in;
    // The step is just under 2^16, so the low mantissa bits change as well, and about 65,550
    // patterns are tried, some 128 for each exponent. The counter has 64 bits because a 32-bit one
    // could never exceed 0xFFFFFFFF and the loop would not end.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaNs are left out, as they are written as null and cannot be read back.
        if (std::isfinite(f)) in.values.push_back(f);
    }
    // The last two: their shortest text, read through a double, lands on a neighbour.
    for (float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                    -0.f, 7.038531e-26f, -7.038531e-26f}) {
        in.values.push_back(f);
    }
    Floats back;
    ASSERT_TRUE(FromJson(ToJson(in), back).complete());
    ASSERT_EQ(back.values.size(), in.values.size());
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        // Compares bits because == treats 0 and -0 as equal and would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.values[i]),
                  std::bit_cast<std::uint32_t>(in.values[i]))
            << in.values[i];
    }
}

TEST(Json, StringsNeedingEscapesReadBackExactly) {
    // Covers control characters, UTF-8 sequences of two, three and four bytes, and a NUL inside
    // the text. That last string needs its length, 6, or the constructor would stop at the NUL.
    for (const std::string& text :
         {std::string("back\\slash \"quoted\" /"), std::string("tab\tnew\nline\r\x01\x1f"),
          std::string("Bj\xC3\xB8rnsund \xE6\xB8\xAF \xF0\x9F\x9A\xA2"), std::string("nul\0in", 6),
          std::string("\x7f")}) {
        Sample in;
        in.name = text;
        const std::string json = ToJson(in);
        // A raw line break is not allowed inside a JSON string, so it must come out escaped.
        EXPECT_EQ(json.find('\n'), std::string::npos);
        Sample back;
        EXPECT_TRUE(FromJson(json, back).complete()) << json;
        EXPECT_EQ(back.name, text);
    }
}

TEST(Json, BytesThatAreNotUtf8AreReplacedSoTheTextStillReads) {
    Sample in;
    in.name = "bad \xFF\xC3 end";
    Sample back;
    EXPECT_TRUE(FromJson(ToJson(in), back).complete());
    // Each bad byte becomes one U+FFFD, the bytes EF BF BD. FF never occurs in UTF-8, and C3 opens
    // a two-byte sequence that the following space does not complete.
    EXPECT_EQ(back.name, "bad \xEF\xBF\xBD\xEF\xBF\xBD end");
}

// The field keeps its value whenever the text does not hold a usable one.
TEST(Json, ArrayFieldIsReadOnlyWhenEveryEntryFits) {
    // Neither empty nor the default, so an untouched field can be told from one that was cleared
    // or partly filled.
    const std::vector<std::int32_t> before{7, 8};
    // parsed means that the text is a whole JSON object, so "[]" and "42" fail although they are
    // valid JSON. has means that the array was taken, which needs every entry to be an integer
    // within int32: 2147483648 is one too many, and even 2.0 is refused.
    const struct {
        const char* text;
        bool parsed;
        bool has;
        std::vector<std::int32_t> after;
    } cases[] = {
        {"", false, false, before},
        {"not json", false, false, before},
        {"[]", false, false, before},
        {"42", false, false, before},
        {"{\"levels\":[1,2]", false, false, before},  // cut short
        {"{}", true, false, before},
        {"{\"other\":1}", true, false, before},
        {"{\"levels\":\"x\"}", true, false, before},
        {"{\"levels\":null}", true, false, before},
        {"{\"levels\":{\"0\":1}}", true, false, before},
        {"{\"levels\":[1,2.5]}", true, false, before},
        {"{\"levels\":[1,2.0]}", true, false, before},
        {"{\"levels\":[1,true]}", true, false, before},
        {"{\"levels\":[1,[2]]}", true, false, before},
        {"{\"levels\":[2147483648]}", true, false, before},
        {"{\"levels\":[-2147483649]}", true, false, before},
        {"{\"levels\":[99999999999999999999999]}", true, false, before},
        {"{\"levels\":[1e400]}", false, false, before},  // beyond any double: not JSON we take
        {"{\"levels\":[]}", true, true, {}},
        {"{\"levels\":[-2147483648,2147483647]}", true, true, {-2147483648, 2147483647}},
        {" {\"levels\" : [ 3 ] } ", true, true, {3}},
    };
    for (const auto& c : cases) {
        Levels record{before};
        const JsonRead read = FromJson(c.text, record);
        EXPECT_EQ(read.parsed, c.parsed) << c.text;
        EXPECT_EQ(read.Has("levels"), c.has) << c.text;
        EXPECT_EQ(read.complete(), c.has) << c.text;
        EXPECT_EQ(record.levels, c.after) << c.text;
    }
}

TEST(Json, ScalarOfTheWrongTypeIsMissingAndUnchanged) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"count":"1"})", "count"},
        {R"({"count":1.5})", "count"},
        {R"({"count":true})", "count"},
        {R"({"count":2147483648})", "count"},
        {R"({"ratio":"0.5"})", "ratio"},
        {R"({"ratio":null})", "ratio"},
        {R"({"ratio":1e39})", "ratio"},
        {R"({"ratio":-1e300})", "ratio"},
        {R"({"on":1})", "on"},
        {R"({"name":5})", "name"},
        {R"({"name":null})", "name"},
        {R"({"at":[1,2,3]})", "at"},
        {R"({"at":{"x":1,"y":2}})", "at"},
        {R"({"at":{"x":1,"y":2,"z":"3"}})", "at"},
        {R"({"at":{"x":1,"y":2,"z":3.5}})", "at"},
        {R"({"inner":7})", "inner"},
    };
    for (const auto& c : cases) {
        // Starts from filled values and compares the whole record afterwards. For
        // {"at":{"x":1,"y":2}} this shows that x and y are not stored when z is missing.
        Sample record = Filled();
        const JsonRead read = FromJson(c.text, record);
        EXPECT_TRUE(read.parsed) << c.text;
        EXPECT_FALSE(read.Has(c.field)) << c.text;
        EXPECT_EQ(record, Filled()) << c.text;
    }
}

TEST(Json, NumbersOfEveryFormReadAsFloats) {
    // The integer 18446744073709551615 is 2^64 - 1, beyond the signed 64-bit range, and rounds to
    // 2^64 as a float. 3.40282356e38 lies above the largest float, 3.40282347e38, but below the
    // halfway point near 3.40282357e38, so it rounds down; 1e39 does not and is refused elsewhere.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {R"({"ratio":2})", 2.f},
        {R"({"ratio":-3})", -3.f},
        {R"({"ratio":18446744073709551615})", 18446744073709551615.f},
        {R"({"ratio":2.5e-3})", 2.5e-3f},
        // Past the largest float, but close enough to round to it.
        {R"({"ratio":3.40282356e38})", std::numeric_limits<float>::max()},
    };
    for (const auto& c : cases) {
        Sample record;
        EXPECT_TRUE(FromJson(c.text, record).Has("ratio")) << c.text;
        EXPECT_EQ(record.ratio, c.value) << c.text;
    }
}

TEST(Json, NestedMembersAreReportedWithTheirOuterName) {
    Sample record = Filled();
    // "depth" has the wrong type and "speeds" is absent. Both are listed under "inner.", while
    // "inner" itself counts as present because its value is an object.
    JsonRead read = FromJson(R"({"inner":{"depth":"deep"}})", record);
    EXPECT_TRUE(read.parsed);
    EXPECT_TRUE(read.Has("inner"));  // present, though incomplete
    EXPECT_FALSE(read.Has("inner.depth"));
    EXPECT_FALSE(read.Has("inner.speeds"));
    EXPECT_FALSE(read.Has("count"));
    EXPECT_NE(std::find(read.missing.begin(), read.missing.end(), "inner.depth"),
              read.missing.end());
    EXPECT_NE(std::find(read.missing.begin(), read.missing.end(), "inner.speeds"),
              read.missing.end());
    EXPECT_EQ(record.inner, Filled().inner);

    read = FromJson(R"({"inner":{"depth":9,"speeds":[]}})", record);
    EXPECT_TRUE(read.Has("inner.depth"));
    EXPECT_EQ(record.inner.depth, 9);

    // A whole record absent is one entry, and everything inside it counts as absent too.
    read = FromJson("{}", record);
    EXPECT_NE(std::find(read.missing.begin(), read.missing.end(), "inner"), read.missing.end());
    // Exactly one entry: the missing list names the absent record and does not add its fields.
    EXPECT_EQ(std::count_if(read.missing.begin(), read.missing.end(),
                            [](const std::string& m) { return m.starts_with("inner"); }),
              1);
    EXPECT_FALSE(read.Has("inner.depth"));
    // True although neither the text nor the record has such a name, so Has is meaningful only for
    // names of real fields.
    EXPECT_TRUE(read.Has("innerwear"));  // a prefix of the name is not its record
}

TEST(Json, SurvivesHostileText) {
    // Deep enough to exhaust the stack of a parser that calls itself for each nested level.
    const std::size_t deep = 200000;
    const std::vector<std::string> texts{
        std::string(deep, '['),
        std::string(deep, '[') + std::string(deep, ']'),
        std::string(deep, '{'),
        "{\"inner\":" +
            [&] {
                // Repeats an opening of several characters, so each level is a real object with a
                // member and not just a bracket.
                std::string s;
                for (std::size_t i = 0; i < deep; ++i)
                    s += "{\"depth\":";
                return s + "1" + std::string(deep, '}');
            }() +
            "}",
        "{\"count\":" + std::string(100000, '9') + "}",
        "{\"ratio\":1e99999999999}",
        "{\"name\":\"\xFF\"}",
        "{\"name\":\"\\ud800\"}",
        std::string("{\"count\":1}\0", 12),
        std::string("\0\0\0", 3),
        "{\"count\":1}{\"count\":2}",
    };
    // Beyond the nesting, the list holds numbers out of range, a byte that is not UTF-8, half of a
    // surrogate pair, NUL bytes and a second object after the first. The length 12 takes in the
    // NUL after the 11 characters of {"count":1}.
    for (const std::string& text : texts) {
        Sample record = Filled();
        const JsonRead read = FromJson(text, record);
        // Prints just the start, since some of these texts run to hundreds of thousands of
        // characters.
        EXPECT_FALSE(read.complete()) << text.substr(0, 40);
        EXPECT_EQ(record.name, Filled().name);
    }
}

TEST(Json, EveryCutOfAValidTextIsRefusedWhole) {
    const std::string full = kFilledText;
    // The longest cut lacks only the final brace, so all the fields in it are readable. The record
    // must stay at its defaults even then, which means that nothing may be stored before the whole
    // text has parsed.
    for (std::size_t n = 0; n < full.size(); ++n) {
        Sample record;
        EXPECT_FALSE(FromJson(std::string_view(full).substr(0, n), record).parsed) << n;
        EXPECT_EQ(record, Sample{}) << n;
    }
}

}  // namespace
}  // namespace dm
