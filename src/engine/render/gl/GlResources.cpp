// The GL backend's programs, meshes, textures and camera targets.

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "render/Material.h"
#include "render/gl/GlBackend.h"
#include "render/gl/GlShaderSources.h"

namespace dm::gl {

namespace {

// Twelve floats make 48 bytes a vertex. UploadMesh packs its scratch array in this order and
// MeshLayout reads it back, so a change to the layout has to be made in both together.
constexpr GLsizei kMeshStride = 12 * sizeof(float);  // position, normal, uv, colour

// Describes the mesh vertex to the vertex array and array buffer that are bound at the time of the
// call, so both must be bound first. The attributes start at bytes 0, 12, 24 and 32, and their
// numbers are the layout locations in the mesh shaders. Init uses it for the stream buffer too,
// which lets streamed vertices go through the same programs as meshes.
void MeshLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kMeshStride, reinterpret_cast<void*>(8 * sizeof(float)));
}

// Makes a texture that gives the same value at any uv, so a shader can sample and multiply without
// asking whether the material has a texture. It stays bound on the active unit, and the caller
// owns the name.
GLuint OnePixel(const std::uint8_t rgba[4]) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// Values a material parameter has when the material does not set it.
Vec4 Fallback(const std::string& name) {
    // The shaders multiply by these colours, so one leaves the texture and vertex colour as they
    // are.
    if (name == "_Color" || name == "_TintColor") return Vec4(1);
    if (name == "_Glossiness") return Vec4(0.5f);
    // Floats take just the x of the vector, so the sea's two wave samplings run at scales 1 and 3
    // by default.
    if (name == "_Scale1") return Vec4(1);
    if (name == "_Scale2") return Vec4(3);
    if (name == "_Height") return Vec4(0.5f);
    // Zero switches the optional effects off: no emission, no ripples (_Ripples 0) and no wake
    // (_WakeRect.z 0).
    return Vec4(0);
}

}  // namespace

// Returns a shader name the caller must delete, or 0 with `error` set. On success `error` is left
// untouched.
GLuint GlBackend::Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Holds 2047 characters and the closing zero; GL cuts a longer log to fit.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        // The log has to be read before this, because the name is gone afterwards.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles and links one program, then fills in its input locations and its list of material
// parameters. The list is appended to, so `p` must come in empty. When linking fails p.id stays
// set, and FreeAll deletes the program later.
bool GlBackend::BuildProgram(Program& p, const char* vertex, const char* fragment, std::string& error) {
    // GLSL wants the version directive ahead of everything else, so it cannot live in the shader
    // texts, which serve both API flavours.
    const std::string head = std::string(es_ ? "#version 300 es\n" : "#version 330 core\n") + src::kPrecision;
    const GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        // No program holds the vertex shader yet, so it would leak without this.
        glDeleteShader(vs);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // A shader still attached is just marked here and goes away with its program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        return false;
    }

    // Gives -1 for an input the program lacks or the linker dropped. GL ignores a uniform set at
    // -1, so the same inputs can be offered to programs that read different ones.
    const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("dm_Model");
    p.normalMatrix = at("dm_NormalMatrix");
    p.viewProj = at("dm_ViewProj");
    p.view = at("dm_View");
    p.invViewProj = at("dm_InvViewProj");
    p.cameraPos = at("dm_CameraPos");
    p.viewAxis = at("dm_ViewAxis");
    p.ambient = at("dm_Ambient");
    p.sunDir = at("dm_SunDir");
    p.sunColor = at("dm_SunColor");
    p.lightPos = at("dm_LightPos");
    p.lightDir = at("dm_LightDir");
    p.lightColor = at("dm_LightColor");
    p.fog = at("dm_Fog");
    p.fogColor = at("dm_FogColor");
    p.skyZenith = at("dm_SkyZenith");
    p.skyHorizon = at("dm_SkyHorizon");
    p.skyGround = at("dm_SkyGround");
    p.sunDiskColor = at("dm_SunDiskColor");
    p.sunSize = at("dm_SunSize");
    p.toSun = at("dm_ToSun");
    p.reflection = at("dm_Reflection");
    p.camRight = at("dm_CamRight");
    p.camUp = at("dm_CamUp");
    p.time = at("dm_Time");
    p.waveBase = at("dm_WaveBase");
    p.texPlane = at("dm_TexPlane");
    p.waveHeight = at("dm_WaveHeight");
    p.hasWaves = at("dm_HasWaves");

    // Every other active uniform is a material parameter, read by its own name.
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i below writes to the program in use, so it must be current before the loop
    // assigns sampler units.
    glUseProgram(p.id);
    // Units are numbered from 0 in each program, in the order GL lists its samplers.
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string n = name;
        // The dm_ inputs were looked up above, and gl_ names are built into the language; neither
        // belongs to a material.
        if (n.starts_with("dm_") || n.starts_with("gl_")) continue;
        Program::Param param;
        param.type = type;
        param.location = at(name);
        if (param.location < 0) continue;
        // "_MainTex_ST" becomes "_MainTex" marked as tiling, so BindMaterial can ask the material
        // for that texture's scale and offset. The length test keeps a bare "_ST" from turning
        // into an empty name.
        if (n.size() > 3 && n.ends_with("_ST")) {
            param.tiling = true;
            n.resize(n.size() - 3);
        }
        param.name = n;
        param.fallback = Fallback(n);
        if (type == GL_SAMPLER_2D) {
            param.unit = unit++;
            // The unit is stored in the program itself, so it is set once here and not at each
            // draw.
            glUniform1i(param.location, param.unit);
        }
        p.params.push_back(std::move(param));
    }
    glUseProgram(0);
    return true;
}

bool GlBackend::Init(std::string& error) {
    const auto concat = [](std::initializer_list<const char*> parts) {
        std::string s;
        for (const char* part : parts) s += part;
        return s;
    };
    const std::string standardFs = concat({src::kLighting, src::kStandardFragment});
    // kWrapInt leads because Wrap calls it, and the main function uses both.
    const std::string waterVs = concat({src::kWrapInt, src::kWaterVertex, src::kWaterVertexMain});
    const std::string waterFs = concat({src::kLighting, src::kWaterFragment});
    const std::string particleFs = concat({src::kLighting, src::kParticleFragment});
    struct Build {
        Program* program;
        const char* name;
        std::string vs, fs;
    };
    const Build builds[] = {
        {&standard_, "Standard", src::kStandardVertex, standardFs},
        {&unlit_, "Unlit", src::kUnlitVertex, src::kUnlitFragment},
        {&water_, "Water", waterVs, waterFs},
        {&sky_, "Skybox", src::kSkyVertex, src::kSkyFragment},
        {&particles_, "Particles", src::kParticleVertex, particleFs},
    };
    // Stops at the first program that fails and puts its name in front, as in "Water: fragment
    // shader does not compile: ...".
    for (const Build& b : builds) {
        if (!BuildProgram(*b.program, b.vs.c_str(), b.fs.c_str(), error)) {
            error = std::string(b.name) + ": " + error;
            return false;
        }
    }

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Decoded as 2c - 1, 128/255 comes to about 0.004 and 255/255 to 1, so the normal points
    // almost exactly along z.
    const std::uint8_t flat[4] = {128, 128, 255, 255};  // a normal map's "straight up"
    white_ = OnePixel(white);
    flatNormal_ = OnePixel(flat);

    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, as the sky's does not.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    // The layout can be recorded while the buffer has no data: a vertex array remembers the
    // buffer's name and offsets, so later uploads to that buffer need no new setup.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    MeshLayout();
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Forty bytes a vertex. Attribute 1 packs corner x, corner y and size, and number 2 is skipped
    // because particles have no uv, which leaves colour at 3 as in the mesh layout.
    constexpr GLsizei stride = 10 * sizeof(float);  // centre, corner and size, colour
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // GL keeps an error flag until it is read, so this one check covers the whole setup. An error
    // left over from before Init would be reported here as well.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// The deletes are GL calls, so the context must still be current when the backend is destroyed.
GlBackend::~GlBackend() { FreeAll(); }

// Returns the framebuffer to draw into, where 0 is the window itself. The target is kept between
// calls and rebuilt when the size or sample count changes. After one failed attempt msaaFailed_
// stays set, so creation is not tried again on later frames.
GLuint GlBackend::WindowTarget(int width, int height, int samples) {
    if (samples <= 1 || msaaFailed_) {
        FreeWindowTarget();
        return 0;
    }
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The clamped count is the one compared and stored below. If 8 samples are asked for and the
    // driver allows 4, the next call again compares 4 with 4 and reuses the target.
    samples = std::min(samples, static_cast<int>(most));
    if (samples <= 1) return 0;
    if (msaa_.fbo && msaa_.width == width && msaa_.height == height && msaaSamples_ == samples) {
        return msaa_.fbo;
    }
    FreeWindowTarget();
    glGenFramebuffers(1, &msaa_.fbo);
    glGenRenderbuffers(1, &msaa_.color);
    glGenRenderbuffers(1, &msaa_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_.depth);
    // Colour and depth need the same number of samples, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              msaa_.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Drawn without it from now on, said once.
        Log::Info("render: no multisampled target of " + std::to_string(samples) +
                  " samples; drawn without");
        msaaFailed_ = true;
        FreeWindowTarget();
        return 0;
    }
    // Recorded after the completeness check, so the reuse test above cannot match a target that
    // failed.
    msaa_.width = width;
    msaa_.height = height;
    msaaSamples_ = samples;
    return msaa_.fbo;
}

// Averages the samples into the window and leaves the window bound, so later drawing lands on top
// of the resolved picture. The two rectangles must be equal, since GL rejects a scaled blit from a
// multisampled source. A scissor test left enabled would clip the copy.
void GlBackend::ResolveWindowTarget(int width, int height) {
    if (!msaa_.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Does nothing without a target, and clears the names and size so that a second call is harmless
// and WindowTarget builds anew.
void GlBackend::FreeWindowTarget() {
    if (!msaa_.fbo) return;
    glDeleteFramebuffers(1, &msaa_.fbo);
    const GLuint buffers[] = {msaa_.color, msaa_.depth};
    glDeleteRenderbuffers(2, buffers);
    msaa_ = GpuTarget{};
    msaaSamples_ = 0;
}

// Deletes every GL object the backend holds and zeroes the names kept in members, so running it
// twice deletes nothing twice. It also works after an Init that stopped early.
void GlBackend::FreeAll() {
    FreeWindowTarget();
    meshes_.Clear([](GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    });
    textures_.Clear([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
    targets_.Clear([](GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    });
    for (Program* p : {&standard_, &unlit_, &water_, &sky_, &particles_}) {
        if (p->id) glDeleteProgram(p->id);
        p->id = 0;
    }
    const GLuint textures[] = {white_, flatNormal_};
    // Init makes both textures together, so one name answers for the pair; the buffers and vertex
    // arrays below follow the same rule.
    if (white_) glDeleteTextures(2, textures);
    white_ = flatNormal_ = 0;
    const GLuint buffers[] = {streamVbo_, particleVbo_};
    if (streamVbo_) glDeleteBuffers(2, buffers);
    const GLuint arrays[] = {emptyVao_, streamVao_, particleVao_};
    if (emptyVao_) glDeleteVertexArrays(3, arrays);
    streamVbo_ = particleVbo_ = emptyVao_ = streamVao_ = particleVao_ = 0;
}

// Packs a mesh into one interleaved buffer and an index buffer. With `fresh` the GL names are
// created first; otherwise the existing ones are refilled, so the vertex array keeps its name.
void GlBackend::UploadMesh(const Mesh& mesh, GpuMesh& gpu, bool fresh) {
    if (fresh) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    const std::size_t count = mesh.vertexCount();
    // A mesh built without normals is shaded with smooth ones worked out here.
    std::vector<Vec3> computed;
    const std::vector<Vec3>* normals = &mesh.normals();
    if (normals->size() != count) {
        // The mesh is const, so the normals are worked out on a copy. A normal list of the wrong
        // length is replaced in the same way as an empty one.
        Mesh copy;
        copy.SetVertices(mesh.vertices());
        copy.SetTriangles(mesh.triangles());
        copy.RecalculateNormals();
        computed = copy.normals();
        normals = &computed;
    }
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    // A member, so its memory is reused from one upload to the next; its old contents are
    // overwritten in full.
    scratch_.resize(count * 12);
    float* out = scratch_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3& p = mesh.vertices()[i];
        const Vec3& n = (*normals)[i];
        // Lists shorter than the vertex list are allowed: the vertices past their end get uv 0 and
        // a default colour.
        const Vec2 t = i < uv.size() ? uv[i] : Vec2(0);
        const Color c = i < colors.size() ? colors[i] : Color{};
        const float v[12] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a};
        std::memcpy(out + i * 12, v, sizeof v);
    }
    // Triangles that point past the vertices are left out rather than read out of bounds.
    std::vector<std::uint32_t> indices;
    const auto& tris = mesh.triangles();
    indices.reserve(tris.size());
    // Leftover indices that do not fill a triangle are dropped: with 7 indices, two triangles are
    // read and the last index is ignored. Writing i + 2 on the left also avoids wrapping below
    // zero on an empty list.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto ok = [&](std::int32_t k) { return k >= 0 && static_cast<std::size_t>(k) < count; };
        // The whole triangle goes, not the one bad index, or all later groups of three would
        // shift.
        if (!ok(tris[i]) || !ok(tris[i + 1]) || !ok(tris[i + 2])) continue;
        for (int k = 0; k < 3; ++k) indices.push_back(static_cast<std::uint32_t>(tris[i + k]));
    }
    // The vertex array must be bound before the index buffer, because that binding is stored in
    // it. For the same reason it is unbound at the end, so later index buffer binds cannot alter
    // this mesh.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    MeshLayout();
    glBindVertexArray(0);
    // Counts the indices kept, which can be fewer than the mesh lists.
    gpu.indexCount = static_cast<GLsizei>(indices.size());
}

void GlBackend::UploadTexture(const Texture& t, GpuTexture& gpu, bool fresh) {
    if (fresh) glGenTextures(1, &gpu.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are tightly packed. With GL's default alignment of 4, a single-channel image 5 pixels
    // wide would be read as 8 bytes a row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint internal = GL_RGBA8;
    GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
    switch (t.format()) {
        case TextureFormat::R8:
            internal = GL_R8;
            format = GL_RED;
            break;
        case TextureFormat::RGBA8:
            break;
        case TextureFormat::RGBAFloat:
            internal = GL_RGBA32F;
            type = GL_FLOAT;
            break;
    }
    // Storage can be refilled in place when size and format both match; any difference needs a new
    // allocation.
    const bool sameShape = !fresh && gpu.width == t.width() && gpu.height == t.height() && gpu.format == t.format();
    if (sameShape) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), format, type, t.data().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, format, type, t.data().data());
    }
    gpu.width = t.width();
    gpu.height = t.height();
    gpu.format = t.format();
    const GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Float texels are not filterable everywhere (OpenGL ES): they are always read whole.
    const bool smooth = t.filterMode == FilterMode::Bilinear && t.format() != TextureFormat::RGBAFloat;
    if (smooth) {
        // Must follow the upload of level 0, or the smaller levels would still show the previous
        // picture. The nearest filter below reads level 0 alone and needs none.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

// Creates or resizes an off-screen target: a colour texture that can be sampled later and a depth
// buffer that cannot. It ends with the window's framebuffer bound, so the caller has to bind the
// target before drawing into it.
void GlBackend::MakeTarget(const RenderTexture& target, GpuTarget& gpu, bool fresh) {
    if (fresh) {
        glGenFramebuffers(1, &gpu.fbo);
        glGenTextures(1, &gpu.color);
        glGenRenderbuffers(1, &gpu.depth);
    }
    gpu.width = target.width();
    gpu.height = target.height();
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. This texture has none and would count as
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: the target texture '" + target.name + "' cannot be drawn into");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint GlBackend::TextureName(const std::shared_ptr<Texture>& texture, GLuint fallback) {
    if (!texture) return fallback;
    return textures_
        .Get(texture, [this](const Texture& t, GpuTexture& g, bool fresh) { UploadTexture(t, g, fresh); })
        .id;
}

// Looks the target up without creating it, so one that is not in the cache gives 0, GL's name for
// no texture.
std::uint32_t GlBackend::NativeTexture(const RenderTexture& target) {
    const GpuTarget* gpu = targets_.Find(&target);
    return gpu ? gpu->color : 0;
}

// Unlike the lookup for targets, this goes through the cache's Get with an upload callback, so it
// may issue GL calls and change the texture binding. Null gives 0 and not the white texture.
std::uint32_t GlBackend::NativeTexture(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return 0;
    return textures_
        .Get(texture, [this](const Texture& t, GpuTexture& g, bool fresh) { UploadTexture(t, g, fresh); })
        .id;
}

// Sends a material's values to the parameters BuildProgram found. The program must already be in
// use, because glUniform writes to the current one.
void GlBackend::BindMaterial(Program& p, const Material& m) {
    for (const Program::Param& param : p.params) {
        const std::string& n = param.name;
        if (param.tiling) {
            // Handled before the type switch, since a tiling parameter is a vec4 too and would
            // otherwise be looked up as a vector or colour. Scale (2, 2) with offset (0.5, 0) is
            // sent as (2, 2, 0.5, 0).
            const Vec2 s = m.GetTextureScale(n), o = m.GetTextureOffset(n);
            glUniform4f(param.location, s.x, s.y, o.x, o.y);
            continue;
        }
        switch (param.type) {
            case GL_FLOAT:
                glUniform1f(param.location, m.HasFloat(n) ? m.GetFloat(n) : param.fallback.x);
                break;
            case GL_INT:
                glUniform1i(param.location, m.GetInt(n, static_cast<std::int32_t>(param.fallback.x)));
                break;
            case GL_FLOAT_VEC4: {
                Vec4 v = param.fallback;
                // A vector wins over a colour when the material has both under one name.
                if (m.HasVector(n)) {
                    v = m.GetVector(n);
                } else if (m.HasColor(n)) {
                    const Color c = m.GetColor(n);
                    v = {c.r, c.g, c.b, c.a};
                }
                glUniform4f(param.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_SAMPLER_2D: {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(param.unit));
                // White would decode to a normal leaning along all three axes, so a missing normal
                // map gets the flat one.
                const GLuint fallback = n == "_BumpMap" ? flatNormal_ : white_;
                glBindTexture(GL_TEXTURE_2D, TextureName(m.GetTexture(n), fallback));
                break;
            }
            default:
                // Other types, such as vec3, keep the value they have in the program, which is
                // zero after linking unless the shader gives one.
                break;
        }
    }
}

}  // namespace dm::gl
