// GLSL sources of the renderers (no #version line; GlProgram adds the context's).
#pragma once

namespace platform::shaders {

// GLSL pairs for four kinds of drawing: lit and patterned meshes, the sky, world-space effects,
// and UI rectangles measured in pixels. In each pair the vertex stage hands positions or texture
// coordinates on, and the fragment stage works out shape, colour and transparency from them. The
// lit and effect shaders fade to the fog colour with the same formula, so a change to one needs
// the other. Attribute locations and uniform names must match what the C++ side sets.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vObjNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vObjNormal = aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Ball: the object normal is compared with 32 face centres, and a seam appears where the best two
// nearly tie; the 0.018 handicap makes pentagons smaller. Using the object normal lets the pattern
// turn with the ball. Net: threads widen with fwidth, so distant ones do not break up. Crowd: h *
// 5.99 keeps the palette index within 0 to 5, and cells with h below 0.12 stay empty. Back faces
// flip their normal, so both sides are lit. Fog from 20 to 60 leaves 0.75 of the colour at
// distance 30.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vObjNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uSecondary;
// PATTERN (a define of the variant): 0 plain, 1 ball, 2 stripes, 3 net, 4 checker, 5 crowd
uniform float uPatternScale;
uniform float uUnlit;
uniform float uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;          // enabled, start, end

const float PHI = 1.6180340;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// The two axes of the world plane the surface faces most.
vec2 planar(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}

void nearest(vec3 n, vec3 d, bool dark, inout float best, inout float second, inout bool bestDark) {
    float s = dot(n, normalize(d)) + (dark ? -0.018 : 0.0);
    if (s > best) { second = best; best = s; bestDark = dark; }
    else if (s > second) { second = s; }
}

// A truncated-icosahedron football: 12 dark pentagons and 20 light hexagons with seams.
vec3 ballPattern(vec3 n) {
    float best = -2.0, second = -2.0;
    bool dark = false;
    for (int i = 0; i < 4; ++i) {
        float a = (i & 1) == 0 ? 1.0 : -1.0;
        float b = (i & 2) == 0 ? 1.0 : -1.0;
        nearest(n, vec3(0.0, a, b * PHI), true, best, second, dark);
        nearest(n, vec3(a, b * PHI, 0.0), true, best, second, dark);
        nearest(n, vec3(b * PHI, 0.0, a), true, best, second, dark);
        nearest(n, vec3(a / PHI, 0.0, b * PHI), false, best, second, dark);
        nearest(n, vec3(0.0, b * PHI, a / PHI), false, best, second, dark);
        nearest(n, vec3(b * PHI, a / PHI, 0.0), false, best, second, dark);
    }
    for (int i = 0; i < 8; ++i) {
        vec3 c = vec3((i & 1) == 0 ? 1.0 : -1.0, (i & 2) == 0 ? 1.0 : -1.0, (i & 4) == 0 ? 1.0 : -1.0);
        nearest(n, c, false, best, second, dark);
    }
    vec3 base = dark ? uSecondary.rgb : uColor.rgb;
    float seam = smoothstep(0.004, 0.014, best - second);
    return mix(base * 0.45, base, seam);
}

vec3 crowdPattern(vec3 p, vec3 n) {
    vec2 g = planar(p, n) / uPatternScale;
    vec2 cell = floor(g);
    float h = hash(cell);
    vec2 local = fract(g) - vec2(0.5, 0.45 + 0.2 * (hash(cell + 7.0) - 0.5));
    vec3 palette[6] = vec3[6](vec3(0.90, 0.22, 0.20), vec3(0.20, 0.45, 0.90), vec3(0.98, 0.85, 0.25),
                              vec3(0.95, 0.95, 0.95), vec3(0.25, 0.75, 0.35), vec3(0.98, 0.55, 0.20));
    vec3 shirt = palette[int(h * 5.99)];
    float body = 1.0 - smoothstep(0.28, 0.34, length(local * vec2(1.0, 1.3)));
    return mix(uSecondary.rgb, shirt, body * step(0.12, h));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = uColor * vColor;
#if PATTERN == 1
    base.rgb = ballPattern(normalize(vObjNormal)) * vColor.rgb;
#elif PATTERN == 2
    float band = mod(floor(vWorld.z / uPatternScale), 2.0);
    base.rgb = mix(base.rgb, uSecondary.rgb * vColor.rgb, band);
#elif PATTERN == 3
    vec2 g = planar(vWorld, n) / uPatternScale;
    vec2 f = abs(fract(g) - 0.5);
    float d = 0.5 - max(f.x, f.y);
    float w = 0.06 + max(fwidth(g.x), fwidth(g.y)) * 0.6;
    float line = 1.0 - smoothstep(w * 0.5, w, d);
    if (line < 0.05) discard;
    base.a *= line;
#elif PATTERN == 4
    vec2 cell = floor(planar(vWorld, n) / uPatternScale);
    base.rgb = mix(base.rgb, uSecondary.rgb, mod(cell.x + cell.y, 2.0));
#elif PATTERN == 5
    base.rgb = crowdPattern(vWorld, n) * vColor.rgb;
#endif
    vec3 color = base.rgb;
    if (uUnlit < 0.5) {
        vec3 L = normalize(-uSunDir);
        float diffuse = max(dot(n, L), 0.0);
        float sky = 0.5 + 0.5 * n.y;
        vec3 ambient = uAmbient * mix(0.7, 1.2, sky);
        vec3 V = normalize(uEye - vWorld);
        vec3 H = normalize(L + V);
        float spec = pow(max(dot(n, H), 0.0), 40.0) * 0.12 * diffuse;
        float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.12;
        color = base.rgb * (ambient + uSunColor * diffuse * 0.72) + uSunColor * spec + rim * uAmbient;
    }
    color += base.rgb * uEmission;
    if (uFog.x > 0.5) {
        float dist = length(vWorld - uEye);
        float f = clamp((uFog.z - dist) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole screen
// without any vertex buffer. Depth comes out as exactly 1, so against a depth buffer cleared to 1
// the depth test must let equal values pass.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

// Takes each pixel's point on the far plane back to world space and subtracts the eye to get the
// view direction. The gradient reaches the top colour at dir.y 0.55, about 33 degrees up. uSunDir
// is the way the light travels, hence the minus sign; power 300 draws the small bright sun and
// power 12 the wide glow.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float t = smoothstep(-0.02, 0.55, dir.y);
    vec3 color = mix(uHorizon, uTop, t);
    float sun = max(dot(dir, normalize(-uSunDir)), 0.0);
    color += uSunColor * (pow(sun, 300.0) * 0.6 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// Positions arrive in world space and there is no model matrix, so quads belonging to different
// objects can share one buffer and one draw.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform int uMode;          // 0 ribbon, 1 blob shadow, 2 particle, 3 text
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;
void main() {
    vec4 c = vColor;
    if (uMode == 0) {
        c.a *= 1.0 - smoothstep(0.75, 1.0, abs(vUv.y * 2.0 - 1.0));
    } else if (uMode == 1) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= smoothstep(1.0, 0.35, d);
    } else if (uMode == 2) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, d);
        c.rgb *= 1.0 + 0.35 * (1.0 - d);
    } else {
        c *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    }
    if (c.a < 0.004) discard;
    if (uFog.x > 0.5 && uMode != 1) {
        float dist = length(vWorld - uEye);
        float f = clamp((uFog.z - dist) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Stretches the unit square over uRect, turns it around the screen's origin rather than its own
// centre, then adds the shift; the shift therefore has to make up for the pivot. (1, 0, 0, 0)
// means no turn. On a screen 1080 wide, x = 540 lands at 0 in clip space. vUv stays unturned, so
// the fragment stage works in the element's own axes.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
uniform vec4 uRect;     // x, y, w, h in pixels, origin bottom-left
uniform vec4 uTurn;     // cos, sin of the element's turn, then its shift in pixels
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aPos;
    vec2 q = uRect.xy + aPos * uRect.zw;
    vec2 p = vec2(uTurn.x * q.x - uTurn.y * q.y, uTurn.y * q.x + uTurn.x * q.y) + uTurn.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// d is the signed distance in pixels to a rounded rectangle, negative inside, and gives a soft
// edge one pixel wide: on the outline itself coverage is 0.5. The radius is capped at half the
// shorter side, so a large value makes a pill or a circle. Horizontal fill grows from the left,
// vertical from the bottom, radial clockwise from the top: uFill 0.25 keeps the upper right
// quarter.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform int uFillMode;      // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFill;
uniform int uTextured;
uniform sampler2D uTexture;
void main() {
    vec2 size = uRect.zw;
    vec2 p = (vUv - 0.5) * size;
    float r = min(uRadius, 0.5 * min(size.x, size.y));
    vec2 q = abs(p) - (0.5 * size - r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (uFillMode == 1 && vUv.x > uFill) discard;
    if (uFillMode == 2 && vUv.y > uFill) discard;
    if (uFillMode == 3) {
        float a = atan(p.x, p.y);
        if (a < 0.0) a += 6.2831853;
        if (a / 6.2831853 > uFill) discard;
    }
    vec4 c = uColor;
    if (uTextured == 1) c *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

}  // namespace platform::shaders
