/*
 * Turns a ship's main dimensions and a set of line parameters into a continuous hull surface. The
 * constructor clamps the parameters once, and later divisions rely on that. Outline gives the
 * share of the half-beam at a station, Sheer and KeelY its top and bottom; Section joins these
 * into a half-section, and At places its points in space, leaning them toward stem and stern.
 * DeckY and UndersideY work the other way, from a place on the ship to a height.
 */
#include "content/models/HullForm.h"

#include <algorithm>
#include <cmath>

namespace dm::models {

namespace {
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}
}  // namespace

HullForm::HullForm(const HullShape& shape, const HullLines& lines)
    : lines_(lines), L_(shape.length), B_(shape.beam), T_(shape.draught), F_(shape.freeboard) {
    // The limits keep midAft and 1 - midFwd at 0.05 or more, keelAft and 1 - keelFwd at 0.01 or
    // more, as they are divisors below. midFwd goes first because it is the lower bound for
    // keelFwd; mirroring goes last, so that it copies clamped values.
    HullLines& l = lines_;
    l.midFwd = std::clamp(l.midFwd, 0.52f, 0.95f);
    l.midAft = std::clamp(l.midAft, 0.05f, 0.48f);
    l.keelFwd = std::clamp(l.keelFwd, l.midFwd, 0.99f);
    l.keelAft = std::clamp(l.keelAft, 0.01f, l.midAft + 0.1f);
    if (l.stern == Stern::DoubleEnded) {
        // One bow at each end: the aft half mirrors the forward one.
        l.midAft = 1 - l.midFwd;
        l.run = l.entry;
        l.deckRun = l.deckEntry;
        l.keelAft = 1 - l.keelFwd;
        l.sheerAft = l.sheerFwd;
        l.sternRake = l.stemRake;
    }
    if (l.stern != Stern::Transom) l.transomDeck = l.transomWater = 0;
}

// Falls from 1 amidships to 0 at the stem, or to `transom` at u = 0. With entry 2 and endRound
// 0.5, halfway along the entry gives sqrt(1 - 0.25) = 0.87. The max keeps a negative base, and so
// NaN, out of pow.
float HullForm::Outline(float u, float entry, float run, float transom) const {
    const HullLines& l = lines_;
    if (u >= l.midFwd) {
        const float t = std::clamp((u - l.midFwd) / (1 - l.midFwd), 0.f, 1.f);
        return std::pow(std::max(0.f, 1 - std::pow(t, entry)), l.endRound);
    }
    if (u <= l.midAft) {
        const float t = std::clamp((l.midAft - u) / l.midAft, 0.f, 1.f);
        // A counter stern is round in plan; a canoe or double-ended one comes to a point.
        const float round = l.stern == Stern::Cruiser ? 0.55f : l.endRound;
        return transom + (1 - transom) * std::pow(std::max(0.f, 1 - std::pow(t, run)), round);
    }
    return 1;
}

float HullForm::HalfWater(float u) const {
    return B_ / 2 * Outline(u, lines_.entry, lines_.run, lines_.transomWater);
}

float HullForm::HalfDeck(float u) const {
    return B_ / 2 * Outline(u, lines_.deckEntry, lines_.deckRun, lines_.transomDeck);
}

float HullForm::Sheer(float u) const {
    const float fwd = std::max(0.f, 2 * u - 1), aft = std::max(0.f, 1 - 2 * u);
    return F_ + L_ * (lines_.sheerFwd * fwd * fwd + lines_.sheerAft * aft * aft);
}

float HullForm::KeelY(float u) const {
    const HullLines& l = lines_;
    const auto forward = [&](float v) {
        if (v <= l.keelFwd) return -T_;
        const float t = (v - l.keelFwd) / (1 - l.keelFwd);
        return -T_ + T_ * (1 - l.forefoot) * t * t;
    };
    if (l.stern == Stern::DoubleEnded) return forward(std::max(u, 1 - u));
    if (u < l.keelAft) {
        const float stern = l.transomKeel * T_;
        return stern + (-T_ - stern) * Smooth(std::clamp(u / l.keelAft, 0.f, 1.f));
    }
    return forward(u);
}

float HullForm::StemZ(float y) const {
    const float foot = KeelY(1), top = Sheer(1);
    const float t = std::clamp((y - foot) / std::max(top - foot, 0.01f), 0.f, 1.f);
    return L_ / 2 - lines_.stemRake * L_ * std::pow(1 - t, lines_.stemCurve);
}

float HullForm::SternZ(float y) const {
    if (lines_.stern == Stern::DoubleEnded) {
        const float foot = KeelY(0), top = Sheer(0);
        const float t = std::clamp((y - foot) / std::max(top - foot, 0.01f), 0.f, 1.f);
        return -L_ / 2 + lines_.stemRake * L_ * std::pow(1 - t, lines_.stemCurve);
    }
    const float foot = KeelY(0), top = Sheer(0);
    const float t = std::clamp((y - foot) / std::max(top - foot, 0.01f), 0.f, 1.f);
    const float reach = lines_.sternRake * L_;
    if (lines_.stern == Stern::Transom) return -L_ / 2 + reach * (1 - t);
    // The counter: a quarter round from the knuckle at deck level down to its foot.
    const float s = 1 - t;
    // At deck level s = 0 and the stern stands at -L / 2. At s = 0.8 the root is 0.6, so it has
    // come forward by 0.4 of the reach.
    return -L_ / 2 + reach * (1 - std::sqrt(std::max(0.f, 1 - s * s)));
}

std::vector<Vec2> HullForm::Section(float u, int lower, int upper) const {
    lower = std::max(lower, 1);
    upper = std::max(upper, 1);
    const HullLines& l = lines_;
    const float a = HalfWater(u), d = HalfDeck(u);
    const float ys = Sheer(u);
    const float yb = std::min(KeelY(u), ys - 0.05f);
    // The waterline is y = 0, held between keel and deck edge. Where the keel is out of the water,
    // yk equals yb and the lower points all fall at keel height. The 0.05 taken off above keeps
    // the clamp's bounds in order.
    const float yk = std::clamp(0.f, yb, ys - 0.02f);
    const float fullness = a / (B_ / 2);
    // A power of 2 gives an ellipse, a larger one a squarer bilge. With box 4 and boxEnds 2, a
    // station at half breadth gets 2 + 2 * 0.25 = 2.5.
    const float n = l.boxEnds + (l.box - l.boxEnds) * fullness * fullness;
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(lower + upper + 1));
    for (int k = 0; k <= lower; ++k) {
        const float theta = kPi / 2 * (1 - static_cast<float>(k) / static_cast<float>(lower));
        // The cosine of a float kPi / 2 is not exactly zero; forcing it puts the first point on
        // the centre line, where the mirrored half must meet it.
        const float c = k == 0 ? 0.f : std::max(std::cos(theta), 0.f);
        const float s = std::max(std::sin(theta), 0.f);
        const float x = a * std::pow(c, 2 / n);
        float y = yk - (yk - yb) * std::pow(s, 2 / n);
        if (l.deadrise > 0 && yk > yb) {
            const float fade = (yk - y) / (yk - yb);
            // The lift fades to nothing at the waterline, and the cap stops a point from rising
            // past it.
            y += std::min(l.deadrise * x * fade, 0.6f * (yk - y));
        }
        pts.push_back({x, y});
    }
    for (int k = 1; k <= upper; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(upper);
        pts.push_back({a + (d - a) * std::pow(t, l.flare), yk + (ys - yk) * t});
    }
    return pts;
}

Vec3 HullForm::At(float u, Vec2 xy) const {
    const HullLines& l = lines_;
    const float wf = std::clamp((u - l.midFwd) / (1 - l.midFwd), 0.f, 1.f);
    const float wa = std::clamp((l.midAft - u) / l.midAft, 0.f, 1.f);
    // The lean grows from nothing at the shoulder to its full amount at the end: at u = 1 the L_
    // terms cancel and z is StemZ(y), at u = 0 it is SternZ(y).
    const float z = -L_ / 2 + u * L_ + (StemZ(xy.y) - L_ / 2) * wf + (SternZ(xy.y) + L_ / 2) * wa;
    return {xy.x, xy.y, z};
}

float HullForm::DeckY(float z, float x) const {
    const float u = std::clamp(UAtZ(z), 0.f, 1.f);
    const float half = HalfDeck(u);
    const float crown = half > 1e-3f ? Camber() * std::max(0.f, 1 - (x / half) * (x / half)) : 0.f;
    return Sheer(u) + crown;
}

float HullForm::UndersideY(float x, float z, float fallback) const {
    float u = UAtZ(z);
    const float ax = std::abs(x);
    float y = fallback;
    // UAtZ ignores the lean, so u starts as a guess. Each pass finds the height at |x| on the
    // section, works out the z where that point really lies and shifts u by the miss. Only the
    // part up to the waterline is searched, so a place under the flare alone gets the fallback.
    for (int pass = 0; pass < 4; ++pass) {
        if (u < 0 || u > 1) return fallback;
        const std::vector<Vec2> s = Section(u, 12, 1);
        const std::size_t lowerEnd = s.size() - 1;  // the last point is the deck edge
        if (ax > s[lowerEnd - 1].x) return fallback;
        y = s[0].y;
        for (std::size_t i = 0; i + 1 < lowerEnd; ++i) {
            if (ax >= s[i].x && ax <= s[i + 1].x) {
                const float span = s[i + 1].x - s[i].x;
                const float t = span > 1e-6f ? (ax - s[i].x) / span : 0.f;
                y = s[i].y + (s[i + 1].y - s[i].y) * t;
                break;
            }
        }
        // The stations lean toward the ends: step u until the point found lies at z.
        u -= (At(u, {ax, y}).z - z) / L_;
    }
    return y;
}

}  // namespace dm::models
