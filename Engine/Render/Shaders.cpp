#include "Engine/Render/Shaders.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColour;
layout(location = 12) in vec4 iUvTransform; // offset xy, scale zw
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec2 uFog; // start, 1 / (end - start); a zero range means no fog
uniform mediump vec3 uFogColour; // as the fragment stage declares it
out vec4 vColour;
out vec2 vUv;
out float vFog;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec4 colour = aColour * iColour;
#ifdef LIT
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    colour.rgb *= uAmbient + uLightColour * max(dot(n, -uLightDirection), 0.0);
#endif
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
    vFog = clamp(1.0 - (distance(world.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
#ifndef TEXTURED
    colour.rgb = mix(uFogColour, colour.rgb, vFog);
#endif
    vColour = colour;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 vColour;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColour;
out vec4 fragColour;
// Untextured meshes come fogged from the vertex stage: the fragment stage only passes the colour
// through, which a software rasteriser draws markedly faster. Textured ones fog the texel.
void main() {
    vec4 c = vColour;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
    c.rgb = mix(uFogColour, c.rgb, vFog);
#endif
    fragColour = c;
}
)";

const char* const kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec4 vColour;
out vec2 vUv;
out float vFog;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColour = aColour;
    vUv = aUv;
    vFog = clamp(1.0 - (distance(aPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
}
)";

// Variants by define: DISC (soft round puff over the uv square) or TEXTURED, and FOG_ALPHA
// (fade out into the fog, for shadows and additive particles) instead of blending the colour.
const char* const kEffectFragment = R"(#version 300 es
precision mediump float;
in vec4 vColour;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColour;
uniform float uDiscInner; // squared radius where the disc starts to fade
out vec4 fragColour;
void main() {
    vec4 c = vColour;
#ifdef DISC
    vec2 p = vUv * 2.0 - 1.0;
    c.a *= 1.0 - smoothstep(uDiscInner, 1.0, dot(p, p));
#endif
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef FOG_ALPHA
    c.a *= vFog;
#else
    c.rgb = mix(uFogColour, c.rgb, vFog);
#endif
    fragColour = c;
}
)";

// Horizontal strips covering the screen at the far plane. The gradient is worked out per vertex
// from the world view direction, so the fragment stage only passes the colour through.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uStrips;
out vec3 vColour;
void main() {
    float row = float(gl_VertexID / 2);
    vec2 p = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, row / uStrips * 2.0 - 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    float y = normalize(far.xyz / far.w - uCameraPosition).y;
    vColour = y >= 0.0 ? mix(uHorizon, uZenith, sqrt(y)) : mix(uHorizon, uGround, min(-y * 4.0, 1.0));
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

// Three kinds of batch: solid quads alone read no texture (a texture read is most of a pixel's
// cost on a software rasteriser, and panels and covers are large); text takes the distance-field
// path, and small solid quads between glyphs sample the atlas's fully inside texel at uv (0, 0)
// rather than break the batch; images take the image texture. RADIAL adds the clockwise fill
// from the top.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aParams; // image factor, fill amount, position in the image 0..1
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vParams;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColour = aColour;
    vParams = aParams;
}
)";

const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
in vec4 vParams;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
uniform vec2 uAtlasScale; // text uvs are atlas pixels, so an atlas that grew mid-frame stays right
out vec4 fragColour;
// Variants by define: SOLID (the colour alone), TEXT (glyphs: the atlas's distance field gives
// the alpha) or images (one texture read); RADIAL (radial fill).
void main() {
#if defined(SOLID)
    vec4 c = vColour;
#elif defined(TEXT)
    float d = texture(uAtlas, vUv * uAtlasScale).r; // the outline sits at 0.5
    float w = max(fwidth(d) * 0.5, 0.004);
    vec4 c = vec4(vColour.rgb, vColour.a * smoothstep(0.5 - w, 0.5 + w, d));
#else
    vec4 c = vColour * texture(uImage, vUv);
#endif
#ifdef RADIAL
    vec2 p = vParams.zw - 0.5;
    float a = atan(p.x, -p.y);
    a += a < 0.0 ? 6.28318531 : 0.0;
    if (a > vParams.y * 6.28318531) {
        discard;
    }
#endif
    fragColour = c;
}
)";

} // namespace engine::shaders
