/*
 * Holds the GLSL text that GlBackend::Init joins into programs for lit and unlit surfaces, the
 * sea, the sky and particles. The pieces are not whole shaders, and their order matters because
 * GLSL needs a function declared before its call: kLighting precedes the standard, water and
 * particle fragments, while kWrapInt, kWaterVertex and kWaterVertexMain follow one another. Vertex
 * stages hand over varyings that the fragment stage must declare with the same name and type, or
 * linking fails. A dm_ input renamed here must be renamed in BuildProgram too, since an unknown
 * name quietly gives location -1.
 */
#pragma once
// The shaders, in the subset of GLSL that OpenGL 3.3 core (#version 330 core) and OpenGL ES
// 3.0 (#version 300 es) share; the version line is put in front at run time. Engine inputs
// are named dm_*, material parameters by their material names (_Color, _MainTex, _MainTex_ST
// for a texture's tiling and offset...), so a material's parameters reach the shader by name.
//
// Vertex inputs: 0 position, 1 normal, 2 uv, 3 colour.

namespace dm::gl::src {

// BuildProgram puts this straight after the version line of both stages. OpenGL ES gives fragment
// shaders no default float precision, so without the first line their float declarations would not
// compile there. Integers in that stage default to mediump and sampler2D to lowp, which is too
// coarse for wave heights read from a float texture. Desktop GLSL accepts the statements and
// ignores them. Using highp in both stages also means a uniform declared in both has matching
// precision, which ES requires at link time.
inline constexpr const char* kPrecision = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
)";

// Lights, ambient and fog, shared by the lit shaders (fragment stage).
inline constexpr const char* kLighting = R"(
uniform vec3 dm_CameraPos;
uniform vec4 dm_ViewAxis;        // w 1: an orthographic camera, xyz the way back toward it
uniform vec3 dm_Ambient;
uniform vec3 dm_SunDir;          // the way the sunlight travels
uniform vec3 dm_SunColor;        // colour times intensity; zero without a sun
uniform vec4 dm_LightPos[2];     // position; w: range, 0 for an unused slot
uniform vec4 dm_LightDir[2];     // spot axis; w: cosine of the half cone, -2 for a point light
uniform vec3 dm_LightColor[2];
uniform vec4 dm_Fog;             // start, end, 1 on / 0 off
uniform vec3 dm_FogColor;

// Toward the eye: from the point for a perspective camera, one way for an orthographic one
// (a chart sees no highlight wander over its sea).
vec3 ViewDir(vec3 P) { return dm_ViewAxis.w > 0.5 ? dm_ViewAxis.xyz : normalize(dm_CameraPos - P); }

float SpecularPower(float gloss) { return exp2(10.0 * clamp(gloss, 0.0, 1.0) + 1.0); }

// Diffuse and Blinn-Phong specular of one light arriving along L (toward the light).
void AddLight(vec3 N, vec3 V, vec3 L, vec3 radiance, float power, inout vec3 diffuse, inout vec3 specular) {
    float ndl = max(dot(N, L), 0.0);
    diffuse += radiance * ndl;
    vec3 H = normalize(L + V);
    float norm = min((power + 8.0) / 25.1327, 12.0);
    specular += radiance * (pow(max(dot(N, H), 0.0), power) * norm * ndl);
}

vec3 Shade(vec3 albedo, vec3 N, vec3 P, float metallic, float gloss) {
    vec3 V = ViewDir(P);
    float power = SpecularPower(gloss);
    vec3 diffuse = dm_Ambient;
    vec3 specular = vec3(0.0);
    AddLight(N, V, -dm_SunDir, dm_SunColor, power, diffuse, specular);
    for (int i = 0; i < 2; ++i) {
        float range = dm_LightPos[i].w;
        if (range <= 0.0) continue;
        vec3 toLight = dm_LightPos[i].xyz - P;
        float d = length(toLight);
        vec3 L = toLight / max(d, 1e-4);
        float fall = clamp(1.0 - (d * d) / (range * range), 0.0, 1.0);
        fall *= fall;
        float cosOuter = dm_LightDir[i].w;
        if (cosOuter > -1.5) {
            float c = dot(-L, dm_LightDir[i].xyz);
            float cosInner = mix(cosOuter, 1.0, 0.25);
            fall *= smoothstep(cosOuter, cosInner, c);
        }
        AddLight(N, V, L, dm_LightColor[i] * fall, power, diffuse, specular);
    }
    vec3 specColor = mix(vec3(0.04), albedo, metallic);
    return albedo * diffuse * (1.0 - 0.5 * metallic) + specColor * specular * clamp(gloss, 0.05, 1.0);
}

vec3 ApplyFog(vec3 color, float viewDepth) {
    if (dm_Fog.z < 0.5) return color;
    float f = clamp((dm_Fog.y - viewDepth) / max(dm_Fog.y - dm_Fog.x, 1e-4), 0.0, 1.0);
    return mix(dm_FogColor, color, f);
}
)";

// Places the vertex in the world once and takes everything else from that: lighting position, view
// depth and clip position. The depth is the view-space z without a sign change, and ApplyFog
// expects it to grow with distance, so the view matrix must look along +z. The normal is passed on
// unnormalised because interpolation shortens it anyway; the fragment stage restores its length.
// Tiling scales first and then shifts: with _MainTex_ST (2, 2, 0.5, 0), uv (0.25, 1) becomes (1,
// 2).
inline constexpr const char* kStandardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 dm_Model;
uniform mat3 dm_NormalMatrix;
uniform mat4 dm_ViewProj;
uniform mat4 dm_View;
uniform vec4 _MainTex_ST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vViewDepth;
void main() {
    vec4 world = dm_Model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = dm_NormalMatrix * aNormal;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    vViewDepth = (dm_View * world).z;
    gl_Position = dm_ViewProj * world;
}
)";

// Back faces flip the normal, so thin two-sided geometry is lit on both sides. Emission is added
// after Shade and before ApplyFog, so glowing parts still fade with distance, while alpha is left
// out of the fog. In Shade, gloss 0.5 gives a specular power of 2^6 = 64 and a scale of 72 /
// 25.1327, about 2.9; gloss 1 gives power 2048, where the scale is held at 12. A local light of
// range 10 at distance 5 keeps (1 - 25/100) squared, about 0.56, and reaches zero at its range.
inline constexpr const char* kStandardFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vViewDepth;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Metallic;
uniform float _Glossiness;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = _Color * texture(_MainTex, vUv) * vColor;
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 c = Shade(albedo.rgb, N, vWorldPos, _Metallic, _Glossiness) + _EmissionColor.rgb;
    fragColor = vec4(ApplyFog(c, vViewDepth), albedo.a);
}
)";

// Reads the same attribute numbers as the standard shader and skips the normal at 1, so one mesh
// vertex array serves both programs. No normal, world position or view depth is passed on, because
// the fragment stage uses neither lights nor fog. The brackets make this two matrix-by-vector
// products; without them GLSL works from the left and multiplies the two matrices first, for each
// vertex. The uv gets the same scale and shift as in the standard shader, so a texture keeps its
// tiling when a material changes program.
inline constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 dm_Model;
uniform mat4 dm_ViewProj;
uniform vec4 _MainTex_ST;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = dm_ViewProj * (dm_Model * vec4(aPosition, 1.0));
}
)";

// Multiplies tint, texture and vertex colour, alpha included: a tint alpha of 0.5 over a texel
// alpha of 0.5 gives 0.25. A material that sets neither _Color nor _MainTex shows the plain vertex
// colour, because BindMaterial fills in a tint of one and the white texture. Init compiles this
// piece without kLighting, so ApplyFog and Shade are not available here; a surface drawn with it
// keeps its full colour at any distance, even when fog is on.
inline constexpr const char* kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = _Color * texture(_MainTex, vUv) * vColor;
}
)";

// The sea: the plane displaced by the wave texture exactly as WaveGenerator::WaveHeight
// samples it — texel coordinates from world x, z relative to the sea object, the two
// samplings' scales and drifting offsets, the nearest texel with wrap-around — so the surface
// drawn is the one ships float on.
inline constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 dm_Model;
uniform mat3 dm_NormalMatrix;
uniform mat4 dm_ViewProj;
uniform mat4 dm_View;
uniform vec3 dm_WaveBase;    // world position of the sea object
uniform float dm_TexPlane;   // texels per metre
uniform float dm_WaveHeight; // metres per unit of red
uniform int dm_HasWaves;
uniform sampler2D _MainTex1; // the wave height texture
uniform float _Scale1;
uniform float _Scale2;
uniform vec4 WaveOffset;     // sampling offsets, texture widths
uniform vec4 _MainTex_ST;
uniform vec4 _BumpMap_ST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUvMain;
out vec2 vUvBump;
out float vViewDepth;
out float vCrest;

// As TexelCoord: nearest integer (halves to even), wrapped into [0, size).
int Wrap(float v, int size) {
    if (!(abs(v) < 1073741824.0)) {
        v = mod(v, float(size));
        if (isnan(v)) v = 0.0;
    }
    return WrapInt(int(roundEven(v)), size);
}
)";

// Kept apart so Wrap can call it; integer remainders only ever of non-negative numbers,
// which GLSL defines.
inline constexpr const char* kWrapInt = R"(
int WrapInt(int c, int size) {
    if (c >= 0) return c - (c / size) * size;
    int m = -(c + 1);
    return size - 1 - (m - (m / size) * size);
}
)";

// Raises each vertex by two texel samples, moving y alone. With a texture 256 wide, 2 texels per
// metre and a vertex 10 m along x from the sea object, u is 128 + 20 = 148. At scale 1 and offset
// 0.25 the column is 64 + 148 = 212; at scale 3 and offset 0 it is 444, wrapped to 188. texelFetch
// ignores the texture's wrap mode, so neighbours go through WrapInt as well, where -1 becomes 255.
// The 0.5 in k1 and k2 turns a difference across two texels into a slope. vCrest, the samples'
// mean, drives foam and scatter.
inline constexpr const char* kWaterVertexMain = R"(
float Red(int col, int row) { return texelFetch(_MainTex1, ivec2(col, row), 0).r; }

void main() {
    vec4 world = dm_Model * vec4(aPosition, 1.0);
    vec3 N = normalize(dm_NormalMatrix * aNormal);
    vCrest = 0.0;
    if (dm_HasWaves != 0) {
        ivec2 size = textureSize(_MainTex1, 0);
        float n = float(size.x);
        float h = float(size.x / 2);
        float u = h + (world.x - dm_WaveBase.x) * dm_TexPlane;
        float v = h + (world.z - dm_WaveBase.z) * dm_TexPlane;
        int col1 = Wrap(WaveOffset.x * n + _Scale1 * u, size.x);
        int row1 = Wrap(WaveOffset.y * n + _Scale1 * v, size.y);
        int col2 = Wrap(WaveOffset.z * n + _Scale2 * u, size.x);
        int row2 = Wrap(WaveOffset.w * n + _Scale2 * v, size.y);
        float a = Red(col1, row1);
        float b = Red(col2, row2);
        world.y += dm_WaveHeight * (a + b);
        // The slope of the smooth field the texels sample, from their neighbours.
        float k1 = 0.5 * _Scale1 * dm_TexPlane * dm_WaveHeight;
        float k2 = 0.5 * _Scale2 * dm_TexPlane * dm_WaveHeight;
        float gx = k1 * (Red(WrapInt(col1 + 1, size.x), row1) - Red(WrapInt(col1 - 1, size.x), row1)) +
                   k2 * (Red(WrapInt(col2 + 1, size.x), row2) - Red(WrapInt(col2 - 1, size.x), row2));
        float gz = k1 * (Red(col1, WrapInt(row1 + 1, size.y)) - Red(col1, WrapInt(row1 - 1, size.y))) +
                   k2 * (Red(col2, WrapInt(row2 + 1, size.y)) - Red(col2, WrapInt(row2 - 1, size.y)));
        N = normalize(vec3(-gx, 1.0, -gz));
        vCrest = 0.5 * (a + b);
    }
    vWorldPos = world.xyz;
    vNormal = N;
    vUvMain = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vUvBump = aUv * _BumpMap_ST.xy + _BumpMap_ST.zw;
    vViewDepth = (dm_View * world).z;
    gl_Position = dm_ViewProj * world;
}
)";

// The sea's look: a body colour lit from above and scattered through the crests, the sky
// mirrored by a Fresnel term, the sun's (or the moon's) glitter on fine ripples that run in
// any weather, foam on steep crests in a storm and in a ship's wake, and the far sea fading
// into the horizon's haze. _Ripples 0 is the cheap path of the lowest quality: no ripple sum,
// no foam pattern, no wake.
// Seen from straight above (the chart and the map) the sea keeps its plain colour.
inline constexpr const char* kWaterFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUvMain;
in vec2 vUvBump;
in float vViewDepth;
in float vCrest;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Metallic;     // 1 by day: the sky's reflection and the sun's glitter
uniform float _Glossiness;
uniform float _DeltaColor;   // storm strength: a greyer, rougher sea
uniform float _Height;       // 0.5 calm .. 1 full storm: whiter crests
uniform float _Ripples;      // ripple trains summed, up to 6; 0: the cheap path
uniform sampler2D _WakeTex;  // the ships' white water, a square of sea repeating
uniform vec4 _WakeRect;      // its centre x, z, 1 / its span, half its span; z 0: none
uniform vec3 dm_SkyZenith;
uniform vec3 dm_SkyHorizon;
uniform vec3 dm_ToSun;
uniform float dm_Reflection;
uniform float dm_Time;
layout(location = 0) out vec4 fragColor;

const float kRippleFade = 900.0;  // metres over which the ripples give way to the swell
const float kHaze = 3200.0;       // metres to the horizon's haze

// Slope of a few short gravity waves running in different directions (deep-water speed), as
// the height's x and z derivatives. A train shorter than a few pixels' footprint would only
// shimmer, so each fades out as the pixel grows toward its length.
vec2 RippleSlope(vec2 p, float t, float footprint, int trains) {
    vec2 g = vec2(0.0);
    // The longest first, so fewer trains keep the ripples a distant eye sees.
    float wavelength = 1.3 * pow(1.73, 5.0);
    float amp = 0.045 * pow(1.62, 5.0);
    float angle = 0.4;
    for (int i = 0; i < 6; ++i) {
        if (i >= trains) break;
        float k = 6.2832 / wavelength;
        vec2 d = vec2(cos(angle), sin(angle));
        float w = sqrt(9.81 * k);
        float keep = clamp(wavelength / (6.0 * footprint) - 1.0, 0.0, 1.0);
        g += d * (amp * k * cos(k * dot(d, p) - w * t) * keep);
        wavelength /= 1.73;
        amp /= 1.62;
        angle += 2.39996;  // the golden angle: no two trains line up
    }
    return g;
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), f.x), f.y);
}

void main() {
    vec3 V = ViewDir(vWorldPos);
    float storm = clamp(_DeltaColor, 0.0, 1.0);
    vec3 albedo = _Color.rgb * texture(_MainTex, vUvMain).rgb;
    // A storm sea turns from blue to a deep grey-green.
    albedo = mix(albedo, vec3(0.10, 0.17, 0.18) * (0.6 + 0.4 * dot(albedo, vec3(1.0))), storm * 0.6);
    float day = clamp(_Metallic, 0.0, 1.0);
    if (dm_ViewAxis.w > 0.5) {
        vec3 plain = albedo * (dm_Ambient + max(-dm_SunDir.y, 0.0) * dm_SunColor * 0.8);
        fragColor = vec4(plain, 1.0);
        return;
    }

    float dist = max(vViewDepth, 0.0);
    vec3 N = normalize(vNormal);
    if (_Ripples > 0.5) {
        vec2 fw = fwidth(vWorldPos.xz);
        float footprint = max(max(fw.x, fw.y), 1e-3);
        vec2 slope = RippleSlope(vWorldPos.xz, dm_Time, footprint, int(_Ripples + 0.5)) * (0.7 + 0.8 * storm);
        N = normalize(N + vec3(-slope.x, 0.0, -slope.y) * clamp(1.2 - dist / (3.0 * kRippleFade), 0.2, 1.0));
    }

    float cosV = clamp(dot(N, V), 0.0, 1.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - cosV, 5.0);
    vec3 R = reflect(-V, N);
    R.y = abs(R.y);  // a ripple's back face still mirrors the sky, never the sea floor
    vec3 sky = mix(dm_SkyHorizon, dm_SkyZenith, sqrt(clamp(R.y, 0.0, 1.0)));

    // The body: light into the water and out again, brighter and greener through a thin crest.
    float crest = clamp(vCrest, 0.0, 1.0);
    vec3 body = albedo * (dm_Ambient * 0.9 + dm_SunColor * (0.25 + 0.35 * max(dot(N, -dm_SunDir), 0.0)));
    vec3 scatter = vec3(0.05, 0.32, 0.30) * dm_SunColor * pow(max(dot(V, dm_SunDir), 0.0), 3.0) *
                   smoothstep(0.45, 0.9, crest) * (0.3 + 0.7 * storm);
    body += scatter;

    float reflectAmount = clamp(fresnel * (0.45 + 0.55 * day) * dm_Reflection, 0.0, 1.0);
    vec3 c = mix(body, sky, reflectAmount);

    // Glitter: a sharp highlight that the ripples break into sparks, with a softer sheen
    // round it; a rougher storm sea spreads and dims it.
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float rd = max(dot(R, dm_ToSun), 0.0);
    float sparkle = pow(rd, mix(900.0, 120.0, storm) * gloss) * mix(6.0, 1.2, storm);
    float sheen = pow(rd, mix(60.0, 12.0, storm)) * mix(0.35, 0.12, storm);
    c += dm_SunColor * (sparkle + sheen) * (0.35 + 0.65 * day) * (1.0 - 0.6 * storm);
    // By night the moon stands opposite the sun and lays a faint path of its own.
    float night = clamp(-dm_ToSun.y * 4.0, 0.0, 1.0);
    if (night > 0.0) {
        vec3 toMoon = normalize(vec3(-dm_ToSun.x, max(-dm_ToSun.y, 0.25), -dm_ToSun.z));
        float md = max(dot(R, toMoon), 0.0);
        c += vec3(0.55, 0.62, 0.8) * (pow(md, 300.0) * 2.5 + pow(md, 24.0) * 0.10) * night * (1.0 - 0.7 * storm);
    }

    // Foam where the crests stand steep in a storm, broken into patches that drift with them.
    vec3 foamColor = vec3(0.86, 0.9, 0.92) * (dm_Ambient + dm_SunColor * 0.7);
    if (storm > 0.0) {
        float foam = smoothstep(0.6, 0.88, crest) * storm * clamp(_Height, 0.0, 1.0);
        if (_Ripples > 0.5 && foam > 0.0) {
            float n = ValueNoise(vWorldPos.xz * 0.08 + vec2(dm_Time * 0.05, 0.0)) * 0.6 +
                      ValueNoise(vWorldPos.xz * 0.31 - vec2(0.0, dm_Time * 0.09)) * 0.4;
            foam *= smoothstep(0.25, 0.65, n + 0.3 * foam);
        }
        c = mix(c, foamColor, clamp(foam, 0.0, 1.0) * 0.85);
    }
    // The white water of a ship's wash and bow wave, laid where she passed, torn into streaks
    // and patches at its frayed edges; none beyond the square it is kept on.
    if (_Ripples > 0.5 && _WakeRect.z > 0.0) {
        vec2 off = abs(vWorldPos.xz - _WakeRect.xy) / max(_WakeRect.w, 1.0);
        float edge = max(off.x, off.y);
        float wake = edge < 1.0 ? texture(_WakeTex, vWorldPos.xz * _WakeRect.z).r * (1.0 - smoothstep(0.8, 1.0, edge)) : 0.0;
        if (wake > 0.01) {
            float n = ValueNoise(vWorldPos.xz * 0.45 + vec2(0.0, dm_Time * 0.4)) * 0.55 +
                      ValueNoise(vWorldPos.xz * 1.7 - vec2(dm_Time * 0.2, 0.0)) * 0.45;
            float white = smoothstep(0.2, 0.75, wake * (0.45 + n));
            c = mix(c, foamColor, white * 0.9);
        }
    }

    // The far sea melts into the horizon's haze, so it meets the sky without a seam.
    float haze = 1.0 - exp(-dist / kHaze);
    c = mix(c, dm_SkyHorizon, clamp(haze * haze * 1.1, 0.0, 0.92));
    fragColor = vec4(ApplyFog(c, vViewDepth), 1.0);
}
)";

// Draws one triangle that covers the screen, built from the vertex number alone: (-1, -1), (3, -1)
// and (-1, 3). The parts outside the screen are clipped, and a single triangle has no diagonal
// seam. With w 1 the varying arrives as the pixel's exact device coordinate, from which the
// fragment stage finds the view ray. Depth z 0 is the middle of the range, so whether the sky
// stays behind the scene depends on the depth state and draw order. The water fragment mirrors the
// same square-root blend from horizon to zenith, so change both together.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// As SkyColorAlong in SkyModel.cpp.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 dm_InvViewProj;
uniform vec3 dm_SkyZenith;
uniform vec3 dm_SkyHorizon;
uniform vec3 dm_SkyGround;
uniform vec3 dm_SunDiskColor;
uniform float dm_SunSize;
uniform vec3 dm_ToSun;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 a = dm_InvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = dm_InvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (ray.y >= 0.0) {
        c = mix(dm_SkyHorizon, dm_SkyZenith, sqrt(min(ray.y, 1.0)));
    } else {
        c = mix(dm_SkyHorizon, dm_SkyGround, smoothstep(0.0, 0.08, -ray.y));
    }
    if (dm_SunSize > 0.0) {
        float angle = acos(clamp(dot(ray, dm_ToSun), -1.0, 1.0));
        float disk = smoothstep(dm_SunSize, dm_SunSize * 0.7, angle);
        float glow = exp(-angle * 6.0) * 0.25;
        c += dm_SunDiskColor * (disk + glow);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Soft round billboards facing the camera. Inputs: 0 centre, 1 corner (x, y in -1..1) and
// size, 3 colour.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aCorner;
layout(location = 3) in vec4 aColor;
uniform mat4 dm_ViewProj;
uniform mat4 dm_View;
uniform vec3 dm_CamRight;
uniform vec3 dm_CamUp;
out vec2 vCorner;
out vec4 vColor;
out float vViewDepth;
void main() {
    vec3 p = aCentre + (dm_CamRight * aCorner.x + dm_CamUp * aCorner.y) * (0.5 * aCorner.z);
    vCorner = aCorner.xy;
    vColor = aColor;
    vViewDepth = (dm_View * vec4(p, 1.0)).z;
    gl_Position = dm_ViewProj * vec4(p, 1.0);
}
)";

// Shapes the square billboard into a soft disc. The corner value runs from -1 to 1 across the
// quad, so r2 is 0 at the centre, 1 at the rim and 2 in the corners, which are discarded. Alpha
// falls as (1 - r2) squared: at half the radius r2 is 0.25 and 0.5625 of it is left, and it
// reaches zero at the rim, so no edge shows. Init puts kLighting in front for ApplyFog alone;
// particles take no light. Fog changes the colour but not the alpha: with start 100 and end 300,
// depth 200 gives an even mix.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vViewDepth;
uniform vec4 _Color;
layout(location = 0) out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float soft = (1.0 - r2);
    soft *= soft;
    vec4 c = vColor * _Color;
    fragColor = vec4(ApplyFog(c.rgb, vViewDepth), c.a * soft);
}
)";

}  // namespace dm::gl::src
