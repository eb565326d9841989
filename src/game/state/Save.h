#pragma once
// Saved level results, one record for arrivals and one for departures: the best efficiency
// (percent, 0 while not passed) of level l of ship s at effSave[s * 60 + l].
// Stored as {"effSave":[0,0,...]}.

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace dm {

struct Save {
    std::vector<std::int32_t> effSave;

    friend bool operator==(const Save&, const Save&) = default;
};

template <class V, class R>
requires std::same_as<std::remove_const_t<R>, Save>
void Visit(V& v, R& r) {
    v("effSave", r.effSave);
}

}  // namespace dm
