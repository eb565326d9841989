/*
 * Checks a cache that ties each shared object to a GPU-side record. Get calls the upload callback
 * when the object is new or its version has changed since the last upload, and otherwise returns
 * the record as it is. Sweep passes the records of objects that no one owns any more to a callback
 * that frees them, and Clear does so for all of them.
 */
#include <gtest/gtest.h>

#include "math/Mesh.h"
#include "render/Material.h"
#include "render/ResourceCache.h"
#include "render/Texture.h"

namespace dm {
namespace {

// What the GL backend would hold: here a serial number and the version uploaded.
struct FakeGpu {
    int name = 0;
    std::uint64_t uploadedVersion = 0;
    int uploads = 0;
};

// Numbers records from 1 in the order they are made and gives a new name only when fresh is set.
// An unchanged name with a higher upload count therefore means an update in place.
struct Uploader {
    int next = 1;
    template <class T>
    void operator()(const T& object, FakeGpu& gpu, bool fresh) {
        if (fresh) gpu.name = next++;
        gpu.uploadedVersion = object.version();
        ++gpu.uploads;
    }
};

TEST(ResourceCache, UploadsOnFirstUseOnly) {
    ResourceCache<Mesh, FakeGpu> cache;
    Uploader up;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}});
    const int name = cache.Get(mesh, up).name;
    EXPECT_EQ(cache.Get(mesh, up).name, name);
    EXPECT_EQ(cache.Get(mesh, up).uploads, 1);
    EXPECT_EQ(cache.uploads(), 1u);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ResourceCache, UploadsAgainWhenTheVersionMovesOn) {
    ResourceCache<Texture, FakeGpu> cache;
    Uploader up;
    auto texture = std::make_shared<Texture>(4, 4);
    cache.Get(texture, up);
    texture->SetPixel(1, 1, Color{1, 0, 0, 1});  // written, not yet applied
    EXPECT_EQ(cache.Get(texture, up).uploads, 1);
    texture->Apply();
    const FakeGpu& gpu = cache.Get(texture, up);
    EXPECT_EQ(gpu.uploads, 2);
    EXPECT_EQ(gpu.uploadedVersion, texture->version());
    EXPECT_EQ(gpu.name, 1);  // updated in place, not made again
}

TEST(ResourceCache, MaterialChangesAreSeenByVersion) {
    ResourceCache<Material, FakeGpu> cache;
    Uploader up;
    auto m = std::make_shared<Material>("Sea", "Water");
    cache.Get(m, up);
    m->SetFloat("_Height", 0.7f);
    m->SetTextureOffset("_MainTex", {0.1f, 0.2f});
    // The version moved on before the next Get, which compares it only once: 1 first upload + 1 =
    // 2.
    EXPECT_EQ(cache.Get(m, up).uploads, 2);  // two changes, one upload
}

TEST(ResourceCache, FreesWhatNoOneOwns) {
    ResourceCache<Mesh, FakeGpu> cache;
    Uploader up;
    auto kept = std::make_shared<Mesh>();
    auto dropped = std::make_shared<Mesh>();
    cache.Get(kept, up);
    cache.Get(dropped, up);
    std::vector<int> freed;
    EXPECT_EQ(cache.Sweep([&](FakeGpu& g) { freed.push_back(g.name); }), 0u);
    // The cache must not share ownership, or the mesh would outlive this reset and Sweep would
    // find nothing to free.
    dropped.reset();
    EXPECT_EQ(cache.Sweep([&](FakeGpu& g) { freed.push_back(g.name); }), 1u);
    EXPECT_EQ(freed, std::vector<int>{2});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.Find(kept.get()), nullptr);
}

TEST(ResourceCache, AnAddressUsedAgainIsANewObject) {
    ResourceCache<Mesh, FakeGpu> cache;
    Uploader up;
    std::vector<int> freed;
    auto first = std::make_shared<Mesh>();
    // Kept only to compare addresses; it is never dereferenced once the mesh is gone.
    const Mesh* address = first.get();
    cache.Get(first, up);
    first.reset();
    // Whatever lands on the old address gets its own upload; the stale one is freed.
    for (int i = 0; i < 64; ++i) {
        auto again = std::make_shared<Mesh>();
        if (again.get() != address) continue;
        // Name 2 means a fresh upload. Matching by address alone would return record 1, which
        // belonged to the dead mesh.
        EXPECT_EQ(cache.Get(again, up).name, 2);
        // The replaced record is held until the next Sweep, so its GPU object is still freed.
        EXPECT_EQ(cache.Sweep([&](FakeGpu& g) { freed.push_back(g.name); }), 1u);
        EXPECT_EQ(freed, std::vector<int>{1});
        return;
    }
    GTEST_SKIP() << "the allocator did not hand the address out again";
}

TEST(ResourceCache, ClearFreesEverything) {
    ResourceCache<Mesh, FakeGpu> cache;
    Uploader up;
    auto a = std::make_shared<Mesh>(), b = std::make_shared<Mesh>();
    cache.Get(a, up);
    cache.Get(b, up);
    int freed = 0;
    cache.Clear([&](FakeGpu&) { ++freed; });
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.frees(), 2u);
}

}  // namespace
}  // namespace dm
