// The GL backend's frame: cameras, sky, meshes, particles, lines, overlays, readback.

#include "render/gl/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LineRenderer.h"
#include "render/OverlayPass.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "render/Renderer.h"

namespace dm {

// The pointers are loaded before the backend is built and initialised, so Init can make GL calls.
// Either step failing returns null with `error` passed along, and a backend whose Init failed is
// destroyed on the way out.
std::unique_ptr<RenderBackend> MakeGlBackend(GlProcLoader getProc, bool es, std::string& error) {
    if (!gl::Load(getProc, error)) return nullptr;
    auto backend = std::make_unique<gl::GlBackend>(es);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

namespace gl {

namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

void SetVec3(GLint at, const Vec3& v) {
    if (at >= 0) glUniform3f(at, v.x, v.y, v.z);
}

// A location of -1 means the linked program has no such uniform, and the call is skipped. glm
// stores matrices column by column as GL expects, hence no transpose.
void SetMat4(GLint at, const Mat4& m) {
    if (at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m));
}

// Frustum planes of a view-projection matrix (Gribb and Hartmann), normals pointing inward.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // glm indexes columns, so after the transpose t[i] is row i of the matrix. A point is inside
    // the clip volume when -w <= x <= w, which gives the planes row 3 + row 0 and row 3 - row 0; y
    // and z follow the same way.
    const Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the length of the normal, w included, makes the plane equation yield a true
    // distance, which SphereVisible compares with a radius.
    for (Vec4& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& c, float r) {
    for (const Vec4& p : planes) {
        // With r = 2, a centre 1.5 behind a plane still reaches inside and is kept, while one 2.5
        // behind is rejected. A sphere just outside a corner can pass all six tests; it is then
        // drawn needlessly but never lost.
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

// The mask keeps the shift within 0..31, so layer 33 tests bit 1.
bool Sees(const View& v, int layer) { return (v.cullingMask >> (layer & 31)) & 1u; }

}  // namespace

// Fills the light arrays that SetFrameUniforms uploads. The choice depends on the camera's
// position, so it is made again for each camera, on a copy of the list because the frame is const.
void GlBackend::ChooseLights(const RenderFrame& frame, const View& v) {
    // The two lights nearest the camera get the shader's two slots.
    std::vector<const Light*> lights = frame.localLights;
    std::sort(lights.begin(), lights.end(), [&](const Light* a, const Light* b) {
        return glm::distance(a->transform().position(), v.position) <
               glm::distance(b->transform().position(), v.position);
    });
    for (std::size_t i = 0; i < 2; ++i) {
        // Unused slots are overwritten so that no light from the previous camera lingers: the
        // colour is black, and the cone cosine of -2 is below any real cosine.
        if (i >= lights.size()) {
            lightPos_[i] = Vec4(0);
            lightDir_[i] = Vec4(0, 0, 1, -2);
            lightColor_[i] = Vec3(0);
            continue;
        }
        const Light& l = *lights[i];
        lightPos_[i] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
        // spotAngle is the full cone in degrees: 60 gives cos(30°), about 0.866. The clamp holds
        // the half angle under 90°, so a spot's cosine stays positive, while other lights get -2.
        const float cosHalf =
            l.type == LightType::Spot ? std::cos(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f * kDeg2Rad) : -2.f;
        lightDir_[i] = Vec4(l.transform().forward(), cosHalf);
        lightColor_[i] = Rgb(l.color) * l.intensity;
    }
}

// glUniform calls act on the current program, so it is bound first and remains bound for the
// caller. The values come partly from members: DrawFrame must have set skyColors_ and toSun_, and
// ChooseLights the light arrays, before this runs.
void GlBackend::SetFrameUniforms(Program& p, const RenderFrame& frame, const View& v) {
    glUseProgram(p.id);
    const RenderSettings& s = *frame.settings;
    SetMat4(p.viewProj, v.viewProj);
    SetMat4(p.view, v.view);
    if (p.invViewProj >= 0) SetMat4(p.invViewProj, glm::inverse(v.viewProj));
    SetVec3(p.cameraPos, v.position);
    if (p.viewAxis >= 0) {
        glUniform4f(p.viewAxis, -v.forward.x, -v.forward.y, -v.forward.z, v.orthographic ? 1.f : 0.f);
    }
    SetVec3(p.ambient, Rgb(s.ambientLight) * s.ambientIntensity);
    const Vec3 sunDir = frame.sun ? frame.sun->transform().forward() : Vec3(0, -1, 0);
    const Vec3 sunColor = frame.sun ? Rgb(frame.sun->color) * frame.sun->intensity : Vec3(0);
    SetVec3(p.sunDir, sunDir);
    SetVec3(p.sunColor, sunColor);
    // Uploads both slots in one call starting from the first, which relies on the array elements
    // lying side by side in memory.
    if (p.lightPos >= 0) glUniform4fv(p.lightPos, 2, glm::value_ptr(lightPos_[0]));
    if (p.lightDir >= 0) glUniform4fv(p.lightDir, 2, glm::value_ptr(lightDir_[0]));
    if (p.lightColor >= 0) glUniform3fv(p.lightColor, 2, glm::value_ptr(lightColor_[0]));
    if (p.fog >= 0) glUniform4f(p.fog, s.fogStartDistance, s.fogEndDistance, s.fog ? 1.f : 0.f, 0.f);
    SetVec3(p.fogColor, Rgb(s.fogColor));
    SetVec3(p.skyZenith, skyColors_.zenith);
    SetVec3(p.skyHorizon, skyColors_.horizon);
    SetVec3(p.skyGround, skyColors_.ground);
    SetVec3(p.sunDiskColor, skyColors_.sunColor);
    if (p.sunSize >= 0) glUniform1f(p.sunSize, skyColors_.sunSize);
    SetVec3(p.toSun, toSun_);
    if (p.reflection >= 0) glUniform1f(p.reflection, s.reflectionIntensity);
    SetVec3(p.camRight, v.right);
    SetVec3(p.camUp, v.up);
    // Game time, so ripples stop with the game; wrapped to keep the shader's sines precise.
    if (p.time >= 0)
        glUniform1f(p.time,
                    static_cast<float>(std::fmod(static_cast<double>(Time::time()), 3600.0)));
}

// Works in a fixed order: drop stale GPU objects, work out the sky, clear the window, draw the
// cameras, resolve multisampling, paint overlays, then read back. The sky colours, toSun_ and
// windowTarget_ set here are read by DrawCamera and the calls below it.
void GlBackend::DrawFrame(const RenderFrame& frame, RenderStats& stats) {
    stats = RenderStats{stats.frames};

    // What nothing owns any more leaves the GPU.
    meshes_.Sweep([](GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    });
    textures_.Sweep([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
    targets_.Sweep([](GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    });

    // The sky's colours for this frame, shared by the sky and the water's reflection.
    const RenderSettings& s = *frame.settings;
    // Without a sun the direction points straight up and the light is black, matching the downward
    // default in SetFrameUniforms.
    toSun_ = frame.sun ? -frame.sun->transform().forward() : Vec3(0, 1, 0);
    const Vec3 sunColor = frame.sun ? Rgb(frame.sun->color) * frame.sun->intensity : Vec3(0);
    skyColors_ = EvaluateSky(s.skybox.get(), toSun_, sunColor);
    // A black sun shows no disk, whatever size the skybox material asks for.
    if (sunColor == Vec3(0)) skyColors_.sunSize = 0;

    // Whatever an overlay left behind, the frame starts from known state.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box and the colour and depth masks, so all three are reset before
    // clearing; otherwise part of the old picture could survive.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, frame.width, frame.height);
    // Window pixels no camera covers are black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // With multisampling the window's cameras draw into their own target, cleared the way the
    // window is, and the picture is resolved into the window before the overlays.
    windowTarget_ = WindowTarget(frame.width, frame.height, s.antiAliasing);
    if (windowTarget_) {
        glBindFramebuffer(GL_FRAMEBUFFER, windowTarget_);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // List order is paint order: where viewports overlap, a later camera's clearFlags decide how
    // much of the earlier picture remains.
    for (Camera* camera : frame.cameras) DrawCamera(frame, *camera, stats);
    stats.cameras = static_cast<int>(frame.cameras.size());
    if (windowTarget_) ResolveWindowTarget(frame.width, frame.height);

    // Overlays paint over the whole window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: source
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // An element buffer binding is stored in the bound vertex array, so unbinding keeps an overlay
    // from altering the array of the last mesh drawn.
    glBindVertexArray(0);
    glUseProgram(0);
    if (frame.overlays) {
        for (OverlayPass* pass : *frame.overlays) {
            pass->DrawOverlay(frame.width, frame.height);
            ++stats.overlays;
        }
    }

    if (keepLastFrame_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(frame.width) * frame.height * 4);
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        // GL reads from the bottom row up; pictures are stored from the top. Alpha is what the
        // blending left, which means nothing in a screenshot.
        lastFrame_.resize(bottomUp.size());
        const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
        for (int y = 0; y < frame.height; ++y) {
            // With a height of 3, output row 0 copies GL's row 2, row 1 copies row 1 and row 2
            // copies row 0.
            std::memcpy(&lastFrame_[static_cast<std::size_t>(y) * row],
                        &bottomUp[static_cast<std::size_t>(frame.height - 1 - y) * row], row);
        }
        for (std::size_t i = 3; i < lastFrame_.size(); i += 4) lastFrame_[i] = 255;
        lastWidth_ = frame.width;
        lastHeight_ = frame.height;
        hasLastFrame_ = true;
    }
}

// Hands out a copy of the last frame drawn while keepLastFrame_ was set, which need not be the
// newest frame. Until there is one it returns false and leaves the arguments alone.
bool GlBackend::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    if (!hasLastFrame_) return false;
    rgba = lastFrame_;
    w = lastWidth_;
    h = lastHeight_;
    return true;
}

// Picks the target and viewport, builds the View, chooses lights and clears; then draws opaque
// meshes, transparent meshes, particles and lines. The later passes depend on the depth the opaque
// pass wrote.
void GlBackend::DrawCamera(const RenderFrame& frame, Camera& camera, RenderStats& stats) {
    // The target: the camera's texture, or the window.
    int tw = frame.width, th = frame.height;
    if (camera.targetTexture) {
        const GpuTarget& target = targets_.Get(
            camera.targetTexture,
            [this](const RenderTexture& t, GpuTarget& g, bool fresh) { MakeTarget(t, g, fresh); });
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        tw = target.width;
        th = target.height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, windowTarget_);
    }
    const Vec4 r = glm::clamp(camera.rect, Vec4(0), Vec4(1));
    const int x = static_cast<int>(std::lround(r.x * tw)), y = static_cast<int>(std::lround(r.y * th));
    // The rectangle is in fractions of the target, and its width is cut at the right edge: x 0.75
    // with width 0.5 on 1280 pixels starts at 960 and spans 320. The minimum of one pixel keeps
    // the aspect ratio below from dividing by zero.
    const int w = std::max(1, static_cast<int>(std::lround(std::min(r.z, 1 - r.x) * tw)));
    const int h = std::max(1, static_cast<int>(std::lround(std::min(r.w, 1 - r.y) * th)));
    glViewport(x, y, w, h);
    // A viewport does not limit glClear but the scissor does, so a camera covering part of the
    // target clears only its own part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);

    // Left-handed view and projection: the camera looks along its +z.
    View v;
    const Transform& t = camera.transform();
    v.position = t.position();
    const Quat q = t.rotation();
    v.forward = q * axis::forward;
    v.right = q * axis::right;
    v.up = q * axis::up;
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h));
    v.viewProj = v.projection * v.view;
    v.planes = FrustumPlanes(v.viewProj);
    v.orthographic = camera.orthographic;
    v.cullingMask = camera.cullingMask;
    ChooseLights(frame, v);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Material* skybox = frame.settings->skybox.get();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            if (skybox) {
                // Colour is not cleared because DrawSky paints it. With no skybox material the
                // case falls through to the background colour.
                glClear(GL_DEPTH_BUFFER_BIT);
                DrawSky(frame, v);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(frame, v, false, stats);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by nearer opaque ones but write no depth themselves,
    // so they cannot block what is blended after them.
    glDepthMask(GL_FALSE);
    DrawMeshes(frame, v, true, stats);
    glDisable(GL_CULL_FACE);
    DrawParticles(frame, v, stats);
    DrawLines(frame, v, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlBackend::DrawSky(const RenderFrame& frame, const View& v) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    SetFrameUniforms(sky_, frame, v);
    // Core OpenGL does not draw without a bound vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // DrawCamera does not set the depth mask again before the opaque pass, which needs it on.
    glDepthMask(GL_TRUE);
}

Program& GlBackend::ProgramFor(const Material& m, ShaderFamily& family) {
    const ShaderMatch match = MatchShader(m.shader());
    // insert().second is true only the first time a name is seen, so an unknown shader is logged
    // once rather than for each draw.
    if (!match.known && reportedShaders_.insert(m.shader()).second) {
        Log::Info("render: no shader \"" + m.shader() + "\" (material " + m.name() + "); drawn as Standard");
    }
    family = match.family;
    switch (match.family) {
        case ShaderFamily::Standard:
            return standard_;
        case ShaderFamily::Water:
            return water_;
        case ShaderFamily::Unlit:
        case ShaderFamily::Particles:
        case ShaderFamily::Skybox:
            return unlit_;
    }
    return standard_;
}

// Runs twice per camera, once for each value of `transparent`. Items are filtered by layer, kind
// and frustum, sorted if transparent, and then drawn.
void GlBackend::DrawMeshes(const RenderFrame& frame, const View& v, bool transparent, RenderStats& stats) {
    struct Pending {
        const dm::DrawItem* item;
        float depth;
    };
    std::vector<Pending> pending;
    pending.reserve(frame.draws.size());
    for (const dm::DrawItem& item : frame.draws) {
        if (!Sees(v, item.layer) || IsTransparent(*item.material) != transparent) continue;
        const Bounds& b = item.mesh->bounds();
        const Vec3 centre = Vec3(item.model * Vec4(b.center, 1));
        // The length of the scaled half extents reaches the corners of the box: extents (1, 1, 1)
        // at scale 2 give about 3.46. The absolute value matters for mirrored objects, whose scale
        // is negative.
        float radius = glm::length(b.extents * glm::abs(item.scale));
        if (MatchShader(item.material->shader()).family == ShaderFamily::Water) {
            // Waves rise out of the plane's flat bounds.
            radius += 2 * std::abs(item.material->GetFloat("_WaveHeight", item.scale.y)) + 1;
        }
        if (!SphereVisible(v.planes, centre, radius)) {
            ++stats.culled;
            continue;
        }
        pending.push_back({&item, glm::dot(centre - v.position, v.forward)});
    }
    if (transparent) {
        // Blending needs the farthest first. The stable sort keeps items of equal depth in list
        // order, so they do not swap from frame to frame.
        std::stable_sort(pending.begin(), pending.end(),
                         [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    }
    const Program* current = nullptr;
    for (const Pending& p : pending) {
        ShaderFamily family;
        Program& program = ProgramFor(*p.item->material, family);
        // Frame uniforms are uploaded only when the program changes, so items using programs A, A,
        // B, A cause three uploads.
        if (&program != current) {
            SetFrameUniforms(program, frame, v);
            current = &program;
        }
        DrawMesh(*p.item);
        ++stats.meshes;
    }
}

// Expects the item's program to be current already with its frame uniforms set, as DrawMeshes
// arranges; only per-object values are set here.
void GlBackend::DrawMesh(const dm::DrawItem& item) {
    const Material& m = *item.material;
    ShaderFamily family;
    Program& p = ProgramFor(m, family);
    const GpuMesh& mesh = meshes_.Get(item.mesh, [this](const Mesh& mm, GpuMesh& g, bool fresh) {
        UploadMesh(mm, g, fresh);
    });
    if (mesh.indexCount == 0) return;
    SetMat4(p.model, item.model);
    if (p.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x instead of doubling it.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
    }
    if (family == ShaderFamily::Water) {
        // The sampling of WaveGenerator::WaveHeight: measured from the sea object, in texels
        // per metre, metres per unit of red. A sea that does not say otherwise is a plane of
        // one texture across whose height scale is its own y scale.
        const auto waves = m.GetTexture("_MainTex1");
        const float across = waves ? static_cast<float>(waves->width()) : 1.f;
        // A texture 64 texels wide on an object of x scale 128 gives 0.5 texels per metre. A zero
        // scale gives 0 instead of a division by zero.
        const float texPlane = m.HasFloat("_TexPlane") ? m.GetFloat("_TexPlane")
                               : item.scale.x != 0 ? across / item.scale.x
                                                   : 0.f;
        const float height = m.HasFloat("_WaveHeight") ? m.GetFloat("_WaveHeight") : item.scale.y;
        SetVec3(p.waveBase, Vec3(item.model[3]));
        if (p.texPlane >= 0) glUniform1f(p.texPlane, texPlane);
        if (p.waveHeight >= 0) glUniform1f(p.waveHeight, height);
        if (p.hasWaves >= 0) glUniform1i(p.hasWaves, waves ? 1 : 0);
    }
    BindMaterial(p, m);
    // A mirrored object turns its triangles' winding around.
    const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    // Clockwise is the front face everywhere else, so the winding is put back for the next draw.
    glFrontFace(GL_CW);
}

// Gathers the visible systems into one buffer for a single draw call, in list order and without
// sorting by depth.
void GlBackend::DrawParticles(const RenderFrame& frame, const View& v, RenderStats& stats) {
    scratch_.clear();
    int count = 0;
    for (const ParticleSystem* system : frame.particles) {
        if (!Sees(v, system->gameObject().layer)) continue;
        for (const Particle& p : system->simulation().particles()) {
            // Fade in over the first tenth of life and out over the last third.
            const float life = p.lifetime > 0 ? p.age / p.lifetime : 1.f;
            // At life 0.05 the fade is 0.5 * 1 = 0.5; at 0.5 it is 1; at 0.9 it is 1 * 0.3 = 0.3.
            const float fade = std::clamp(life * 10.f, 0.f, 1.f) * std::clamp((1.f - life) * 3.f, 0.f, 1.f);
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                // The six vertices of a particle repeat its centre, size and colour and differ
                // only in the corner signs. The ten floats must match the attribute layout of
                // particleVao_.
                const float vtx[10] = {p.position.x, p.position.y, p.position.z, c[0], c[1], p.size,
                                       p.color.r,    p.color.g,    p.color.b,    p.color.a * fade};
                scratch_.insert(scratch_.end(), vtx, vtx + 10);
            }
            ++count;
        }
    }
    if (count == 0) return;
    SetFrameUniforms(particles_, frame, v);
    static const Material kTint("Particles", "Particles");
    BindMaterial(particles_, kTint);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count * 6);
    stats.particles += count;
}

void GlBackend::DrawLines(const RenderFrame& frame, const View& v, RenderStats& stats) {
    static const Material kWhite("Line", "Unlit");
    bool first = true;
    for (const LineRenderer* line : frame.lines) {
        if (!Sees(v, line->gameObject().layer)) continue;
        // A copy, so moving the points into world space leaves the component's own positions
        // unchanged.
        std::vector<Vec3> points = line->positions;
        if (!line->useWorldSpace) {
            const Mat4 m = line->transform().localToWorldMatrix();
            for (Vec3& p : points) p = Vec3(m * Vec4(p, 1));
        }
        float total = 0;
        for (std::size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
        // A flat ribbon through the points, turned to face the camera: two vertices a point.
        scratch_.clear();
        float along = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0) along += glm::distance(points[i - 1], points[i]);
            // An inner point takes its direction from both neighbours, which smooths the bend; the
            // first and last use themselves in place of the missing one.
            const Vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < points.size() ? i + 1 : i];
            Vec3 dir = next - prev;
            // Coinciding neighbours, or a line pointing straight at the camera, give a vector near
            // zero that cannot be normalised, so a camera axis stands in here and again for
            // `side`.
            if (glm::length(dir) < 1e-6f) dir = v.right;
            Vec3 side = glm::cross(glm::normalize(dir), glm::normalize(v.position - points[i]));
            if (glm::length(side) < 1e-6f) side = v.up;
            side = glm::normalize(side);
            // Measured by distance, not by index: points at 0, 1 and 4 along a line give f = 0,
            // 0.25 and 1. Widths from 0.4 to 0.2 then make the second point 0.35 wide.
            const float f = total > 0 ? along / total : 0.f;
            const float half = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * f);
            const Color& a = line->startColor;
            const Color& b = line->endColor;
            const Color c{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
            for (const float s : {-1.f, 1.f}) {
                const Vec3 p = points[i] + side * (half * s);
                const float vtx[12] = {p.x, p.y, p.z, 0, 1, 0, f, s < 0 ? 0.f : 1.f, c.r, c.g, c.b, c.a};
                scratch_.insert(scratch_.end(), vtx, vtx + 12);
            }
        }
        // Lines all use unlit_, so its frame uniforms are set once, and not at all if no line is
        // visible. The model matrix is the identity because the points are already in world space.
        if (first) {
            SetFrameUniforms(unlit_, frame, v);
            SetMat4(unlit_.model, Mat4(1));
            first = false;
        }
        BindMaterial(unlit_, line->material ? *line->material : kWhite);
        glBindVertexArray(streamVao_);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                     GL_STREAM_DRAW);
        // Three points make six vertices and a strip of four triangles; fewer than two points make
        // none.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(points.size() * 2));
        ++stats.lines;
    }
}

}  // namespace gl
}  // namespace dm
