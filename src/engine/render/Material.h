/*
 * Keeps a separate map for each kind of parameter, keyed by name, and a counter that every setter
 * raises. A reader can remember version() and compare it later to learn that something changed,
 * though not what. Getters share one lookup that never adds an entry. Copies of a MaterialRef
 * point to the same Material, so a change made through one is seen through all.
 */
#pragma once
// A material: a shader name and named parameters (float, int, colour, vector, texture) with
// texture tiling and offset. Game code only sets and reads parameters; a renderer, when there
// is one, gives the material its shader and uploads what changed.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "math/Types.h"

namespace dm {

// A declaration is enough: a shared_ptr can hold and release an incomplete type, because its
// deleter was fixed when the handle was first made.
class Texture;  // the renderer's texture; a material only keeps a shared handle

class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard")
        : name_(std::move(name)), shader_(std::move(shader)) {}

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); ++version_; }

    // The version rises even when the value is the same, so setting 0.5 twice counts as two
    // changes. The maps are independent: one name may hold a float and an int at once.
    void SetFloat(const std::string& param, float v) { floats_[param] = v; ++version_; }
    void SetInt(const std::string& param, std::int32_t v) { ints_[param] = v; ++version_; }
    void SetColor(const std::string& param, const Color& c) { colors_[param] = c; ++version_; }
    void SetVector(const std::string& param, const Vec4& v) { vectors_[param] = v; ++version_; }
    // A null texture is stored like any other, so HasTexture then returns true while GetTexture
    // returns null.
    void SetTexture(const std::string& param, std::shared_ptr<Texture> t) {
        textures_[param] = std::move(t);
        ++version_;
    }
    // Keyed by the texture's parameter name but kept apart from textures_, so tiling can be set
    // before the texture and survives replacing it.
    void SetTextureScale(const std::string& param, const Vec2& s) { scales_[param] = s; ++version_; }
    void SetTextureOffset(const std::string& param, const Vec2& o) { offsets_[param] = o; ++version_; }

    float GetFloat(const std::string& param, float fallback = 0) const { return Get(floats_, param, fallback); }
    std::int32_t GetInt(const std::string& param, std::int32_t fallback = 0) const { return Get(ints_, param, fallback); }
    Color GetColor(const std::string& param, Color fallback = {}) const { return Get(colors_, param, fallback); }
    Vec4 GetVector(const std::string& param, Vec4 fallback = Vec4(0)) const { return Get(vectors_, param, fallback); }
    std::shared_ptr<Texture> GetTexture(const std::string& param) const { return Get(textures_, param, std::shared_ptr<Texture>{}); }
    Vec2 GetTextureScale(const std::string& param) const { return Get(scales_, param, Vec2(1)); }
    Vec2 GetTextureOffset(const std::string& param) const { return Get(offsets_, param, Vec2(0)); }
    bool HasFloat(const std::string& param) const { return floats_.contains(param); }
    bool HasInt(const std::string& param) const { return ints_.contains(param); }
    bool HasColor(const std::string& param) const { return colors_.contains(param); }
    bool HasVector(const std::string& param) const { return vectors_.contains(param); }
    bool HasTexture(const std::string& param) const { return textures_.contains(param); }

    // The main colour, as most shaders name it.
    Color color() const { return GetColor("_Color"); }
    // Goes through the named setter, so the version rises once.
    void SetColor(const Color& c) { SetColor("_Color", c); }

    std::uint64_t version() const { return version_; }  // bumped by every change

private:
    template <class Map, class V>
    static V Get(const Map& m, const std::string& key, V fallback) {
        // Uses find because operator[] would insert missing names and cannot be called on a const
        // map. The result is a copy, so it stays valid after later changes.
        auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    }

    std::string name_;
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::int32_t> ints_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vec2> scales_, offsets_;
    std::uint64_t version_ = 0;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace dm
