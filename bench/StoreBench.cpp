// What a stored setting costs the frame it is changed in: one committed write, and a whole
// progress record (16 ships × 60 levels) written and read back as the game does. Each
// reports its median, 99th percentile and slowest operation, in microseconds: the slowest
// is what a frame can be held up by (the write-ahead log is folded in off the writing call).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/state/Save.h"
#include "store/Json.h"
#include "store/SettingsStore.h"

namespace {

using namespace dm;
namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string name = (fs::temp_directory_path() / "dm-bench-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        path_ = name;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Times each iteration on its own so that the slow tail (log checkpoints) shows.
class Latencies {
public:
    explicit Latencies(benchmark::State& state) : state_(state) {
        us_.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    template <class F>
    void Time(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        us_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ~Latencies() {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        state_.counters["median_us"] = us_[us_.size() / 2];
        state_.counters["p99_us"] = us_[us_.size() * 99 / 100];
        state_.counters["max_us"] = us_.back();
        // On a shared machine the slowest few are the scheduler's; how many there are tells.
        state_.counters["over_2ms"] =
            static_cast<double>(us_.end() - std::upper_bound(us_.begin(), us_.end(), 2000.0));
    }

private:
    benchmark::State& state_;
    std::vector<double> us_;
};

Save FullProgress() {
    Save save;
    for (int i = 0; i < 16 * 60; ++i)
        save.effSave.push_back(i % 5 == 0 ? 0 : 50 + i % 50);
    return save;
}

void BM_StoredSettingWrite(benchmark::State& state) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path() / "settings.db");
    float volume = 0;
    {
        Latencies latencies(state);
        for (auto _ : state) {
            volume = volume >= 1 ? 0 : volume + 0.01f;
            latencies.Time([&] { store->SetFloat("Volume", volume); });
        }
    }
}
BENCHMARK(BM_StoredSettingWrite)->Iterations(20000);

void BM_ProgressRecordWrite(benchmark::State& state) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path() / "settings.db");
    Save save = FullProgress();
    {
        Latencies latencies(state);
        for (auto _ : state) {
            ++save.effSave[7];  // a new best, as when a level is passed
            latencies.Time([&] { store->SetString("Save", ToJson(save)); });
        }
    }
    state.counters["bytes"] = static_cast<double>(ToJson(save).size());
}
BENCHMARK(BM_ProgressRecordWrite)->Iterations(5000);

void BM_ProgressRecordRead(benchmark::State& state) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path() / "settings.db");
    store->SetString("Save", ToJson(FullProgress()));
    {
        Latencies latencies(state);
        for (auto _ : state) {
            latencies.Time([&] {
                Save save;
                const bool ok = FromJson(store->GetString("Save"), save).complete();
                benchmark::DoNotOptimize(ok);
                benchmark::DoNotOptimize(save.effSave.data());
            });
        }
    }
}
BENCHMARK(BM_ProgressRecordRead)->Iterations(5000);

}  // namespace
