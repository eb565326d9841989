// The web build's stand-ins for the floating-point conversions its C++ library lacks,
// held against the standard's own here, where both exist.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/Compat.h"

namespace dm {
namespace {

// Writes with our function but reads back with the standard's, so a fault in our own reader cannot
// hide one in the writer. The value must come back exactly equal, with the whole text consumed.
template <class F>
void ExpectRoundTrip(F value) {
    char ours[64], theirs[64];
    const auto a = compat::ShortestToChars(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    // On failure this leaves only the helper; the caller's loop goes on to the next value.
    ASSERT_EQ(a.ec, std::errc{});
    F back = 0;
    const auto r = std::from_chars(ours, a.ptr, back);
    EXPECT_EQ(r.ec, std::errc{}) << std::string(ours, a.ptr);
    EXPECT_EQ(r.ptr, a.ptr) << std::string(ours, a.ptr);
    EXPECT_EQ(back, value) << std::string(ours, a.ptr);
    // As short as the standard's, give or take the exponent's leading zero.
    EXPECT_LE(a.ptr - ours, b.ptr - theirs + 1)
        << std::string(ours, a.ptr) << " against " << std::string(theirs, b.ptr);
}

TEST(Compat, FloatsAndDoublesWriteTheShortestTextThatReadsBackTheSame) {
    // Includes the largest float, the smallest normal one and, with 1e-45, the smallest above
    // zero, where rounding is most delicate.
    const float floats[] = {0.f,    1.f,        -1.5f,         0.1f,
                            1e-7f,  123456.79f, 3.4028235e38f, 1.17549435e-38f,
                            1e-45f, 0.3f,       16777216.f,    2.5e-3f};
    for (float f : floats)
        ExpectRoundTrip(f);
    const double doubles[] = {0.0, 1.0 / 3, 3.141592653589793, 1e300, 5e-324, -2.5, 0.1, 1e22};
    for (double d : doubles)
        ExpectRoundTrip(d);
}

TEST(Compat, ATooShortBufferIsSaidSo) {
    // Three characters hold at most "0.3", which does not read back as the float nearest 1/3. The
    // error must come with the pointer at the buffer's end, as std::to_chars does it.
    char buf[3];
    const auto r = compat::ShortestToChars(buf, buf + sizeof buf, 1.0f / 3);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(Compat, ReadingAcceptsAndRefusesWhatTheStandardDoes) {
    // Some texts are read only in part: "2.5x" stops at the x and "1e" after the 1. Others depend
    // on the type: 4e38 and 7e-46 fit a double but are out of a float's range.
    const std::string_view texts[] = {"1.5",  "-2",   "+1", " 1",    "0x10", "1e400",
                                      "abc",  "2.5x", ".5", "-.5",   "1e-3", "3e38",
                                      "4e38", "-",    "",   "7e-46", "1e",   "12.5e+2"};
    for (std::string_view t : texts) {
        SCOPED_TRACE(std::string(t));
        // Both start from the same odd value, so a refused text also shows whether ours leaves its
        // target alone as the standard does.
        double ours = -7, theirs = -7;
        const auto a = compat::FromChars(t.data(), t.data() + t.size(), ours);
        const auto b = std::from_chars(t.data(), t.data() + t.size(), theirs);
        EXPECT_EQ(a.ec, b.ec);
        EXPECT_EQ(a.ptr, b.ptr);
        EXPECT_EQ(ours, theirs);
        float oursF = -7, theirsF = -7;
        const auto c = compat::FromChars(t.data(), t.data() + t.size(), oursF);
        const auto d = std::from_chars(t.data(), t.data() + t.size(), theirsF);
        EXPECT_EQ(c.ec, d.ec);
        // For floats the values are compared only after a successful read.
        if (c.ec == std::errc{}) {
            EXPECT_EQ(oursF, theirsF);
        }
    }
}

}  // namespace
}  // namespace dm
