#pragma once
// The OpenGL backend: draws a RenderFrame with the shaders of GlShaderSources.h. Internal to
// the render module; the rest of the program makes it with MakeGlBackend (Renderer.h).

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "math/Mesh.h"
#include "render/RenderBackend.h"
#include "render/RenderTexture.h"
#include "render/ResourceCache.h"
#include "render/ShaderFamily.h"
#include "render/SkyModel.h"
#include "render/Texture.h"
#include "render/gl/GlApi.h"

namespace dm::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA8;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// A linked program, its engine inputs and the material parameters it reads.
struct Program {
    GLuint id = 0;
    struct Param {
        std::string name;  // as the material names it; for "_X_ST" the texture "_X"
        GLenum type = 0;
        GLint location = -1;
        int unit = 0;       // samplers: texture unit
        bool tiling = false;  // a texture's tiling and offset
        Vec4 fallback{0};
    };
    std::vector<Param> params;
    // Engine inputs; -1 when the program does not read them.
    GLint model = -1, normalMatrix = -1, viewProj = -1, view = -1, invViewProj = -1;
    GLint cameraPos = -1, viewAxis = -1, ambient = -1, sunDir = -1, sunColor = -1;
    GLint lightPos = -1, lightDir = -1, lightColor = -1, fog = -1, fogColor = -1;
    GLint skyZenith = -1, skyHorizon = -1, skyGround = -1, sunDiskColor = -1, sunSize = -1, toSun = -1;
    GLint reflection = -1, camRight = -1, camUp = -1, time = -1;
    GLint waveBase = -1, texPlane = -1, waveHeight = -1, hasWaves = -1;
};

// What one camera sees this frame.
struct View {
    Mat4 view{1}, projection{1}, viewProj{1};
    Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    bool orthographic = false;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    std::array<Vec4, 6> planes{};  // frustum planes, inward normals
};

class GlBackend : public RenderBackend {
public:
    explicit GlBackend(bool es) : es_(es) {}
    ~GlBackend() override;

    // Builds the programs and buffers; false with `error` set.
    bool Init(std::string& error);

    std::string name() const override { return es_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }
    void DrawFrame(const RenderFrame& frame, RenderStats& stats) override;
    void SetKeepLastFrame(bool keep) override { keepLastFrame_ = keep; }
    bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& w, int& h) override;
    std::uint32_t NativeTexture(const RenderTexture& target) override;
    std::uint32_t NativeTexture(const std::shared_ptr<const Texture>& texture) override;

private:
    // ----- resources (GlResources.cpp)
    bool BuildProgram(Program& p, const char* vertex, const char* fragment, std::string& error);
    GLuint Compile(GLenum stage, const std::string& source, std::string& error);
    void UploadMesh(const Mesh& mesh, GpuMesh& gpu, bool fresh);
    void UploadTexture(const Texture& texture, GpuTexture& gpu, bool fresh);
    void MakeTarget(const RenderTexture& target, GpuTarget& gpu, bool fresh);
    GLuint TextureName(const std::shared_ptr<Texture>& texture, GLuint fallback);
    void BindMaterial(Program& p, const Material& m);
    void FreeAll();
    GpuTarget msaa_;
    int msaaSamples_ = 0;
    bool msaaFailed_ = false;
    GLuint windowTarget_ = 0;  // this frame's: the multisampled target or the window

    // ----- drawing (GlBackend.cpp)
    void DrawCamera(const RenderFrame& frame, Camera& camera, RenderStats& stats);
    // The multisampled picture the window's cameras draw into, resolved before the overlays;
    // 0 when the window is drawn directly.
    GLuint WindowTarget(int width, int height, int samples);
    void ResolveWindowTarget(int width, int height);
    void FreeWindowTarget();
    void SetFrameUniforms(Program& p, const RenderFrame& frame, const View& v);
    void DrawSky(const RenderFrame& frame, const View& v);
    void DrawMeshes(const RenderFrame& frame, const View& v, bool transparent, RenderStats& stats);
    void DrawMesh(const dm::DrawItem& item);
    void DrawParticles(const RenderFrame& frame, const View& v, RenderStats& stats);
    void DrawLines(const RenderFrame& frame, const View& v, RenderStats& stats);
    Program& ProgramFor(const Material& m, ShaderFamily& family);
    void ChooseLights(const RenderFrame& frame, const View& v);

    bool es_;
    bool keepLastFrame_ = false;
    Program standard_, unlit_, water_, sky_, particles_;
    GLuint emptyVao_ = 0;
    GLuint streamVao_ = 0, streamVbo_ = 0;       // lines, in the mesh layout
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint white_ = 0, flatNormal_ = 0;
    ResourceCache<Mesh, GpuMesh> meshes_;
    ResourceCache<Texture, GpuTexture> textures_;
    ResourceCache<RenderTexture, GpuTarget> targets_;
    std::set<std::string> reportedShaders_;
    SkyColors skyColors_;
    Vec3 toSun_{0, 1, 0};
    // Local lights of the current camera, packed for the shaders.
    std::array<Vec4, 2> lightPos_{}, lightDir_{};
    std::array<Vec3, 2> lightColor_{};
    std::vector<float> scratch_;
    std::vector<std::uint8_t> lastFrame_;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool hasLastFrame_ = false;
};

}  // namespace dm::gl
