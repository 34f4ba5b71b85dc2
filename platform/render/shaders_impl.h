// GLSL sources of the renderer's programs (private to platform/render).
#pragma once

namespace bw::shaders {

// Compiled in variants: with LIT, TEXTURED and SHADOWS each defined or not (no version line:
// the renderer puts "#version" and the defines in front).
// Per vertex: position, normal, uv. Per instance: model matrix columns, tint, uv offset/scale.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_uv;
uniform mat4 u_view_proj;
// World to each shadow map's place in the shadow texture (x, y in 0..1, depth 0..1), and the
// normal offset (metres) that keeps a surface off its own shadow in that map.
uniform mat4 u_still_lookup;
uniform float u_still_offset;
uniform mat4 u_moving_lookup;
uniform float u_moving_offset;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_still_pos;
out vec3 v_moving_pos;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_color = i_color;
#ifdef TEXTURED
    v_uv = a_uv * i_uv.zw + i_uv.xy;
#endif
#ifdef LIT
    // Normals go through the cofactor matrix (the inverse transpose up to scale), which
    // keeps them right under non-uniform scale without an inverse per vertex.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cof[0]);
    vec3 n = cof * a_normal * (det < 0.0 ? -1.0 : 1.0);
    float len = length(n);
    n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
    v_normal = n;
#ifdef SHADOWS
    // Both maps are orthographic: no divide by w.
    v_still_pos = (u_still_lookup * vec4(world.xyz + n * u_still_offset, 1.0)).xyz;
    v_moving_pos = (u_moving_lookup * vec4(world.xyz + n * u_moving_offset, 1.0)).xyz;
#endif
#endif
    gl_Position = u_view_proj * world;
}
)";

// Must be compiled with the same defines as kLitVertex, which writes v_uv, v_normal and the shadow
// positions only in the variants that read them. Interpolation shortens normals, so v_normal is
// normalised again, and it is turned round on back faces so that both sides of a thin surface are
// lit. u_light_dir points the way the light travels, hence the minus in the dot product, and
// should have unit length.  Shadow scales only the direct light: at strength 0.6 a fully shadowed
// pixel keeps 0.4 of ndl and all of its ambient. An upward normal takes u_sky, a downward one
// u_ground.
inline constexpr const char* kLitFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_still_pos;
in vec3 v_moving_pos;
uniform sampler2D u_texture;
// Both shadow maps in one depth texture, compared in the sampler; each map's area in it
// (lo.xy, hi.xy, a texel inside its edges), empty while that map is not used.
uniform sampler2DShadow u_shadow_map;
uniform vec4 u_still_area;
uniform vec4 u_moving_area;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform float u_shadow_strength;
out vec4 frag_color;
#ifdef SHADOWS
bool inside(vec3 p, vec4 area) {
    return p.x > area.x && p.y > area.y && p.x < area.z && p.y < area.w && p.z < 1.0;
}
// The moving casters' map also holds the still casters across its area, so one lookup does
// for both maps: in its area that map, elsewhere the still one. Software GL pays for every
// texture sample on every shaded pixel, whatever branch it stands in, so the shader has
// exactly one: a bilinear comparison of four texels (a soft edge one texel wide), at level 0
// (no derivatives).
float shadow_factor() {
    bool in_moving = inside(v_moving_pos, u_moving_area);
    float s = textureLod(u_shadow_map, in_moving ? v_moving_pos : v_still_pos, 0.0);
    return in_moving || inside(v_still_pos, u_still_area) ? s : 1.0;
}
#endif
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(u_texture, v_uv) * v_color;
#else
    vec4 albedo = v_color;
#endif
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -u_light_dir), 0.0);
#ifdef SHADOWS
    if (ndl > 0.0) ndl *= 1.0 - u_shadow_strength * (1.0 - shadow_factor());
#endif
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    frag_color = vec4(albedo.rgb * (ambient + u_light_color * ndl), albedo.a);
#else
    frag_color = albedo;
#endif
}
)";

// Takes the position and model columns at the same locations as kLitVertex, so buffers laid out
// for the lit programs can feed this one. The model transform must stay the same in both, or the
// stored depths no longer belong to the surfaces that are compared with them. The source carries
// its own version line, which GLSL wants first, so nothing may be put in front of it, unlike the
// lit pair.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_light_view_proj;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_light_view_proj * (model * vec4(a_position, 1.0));
}
)";

// The body is empty because GL writes the depth of the fragment by itself, and this pass has no
// colour to output.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Per vertex: a corner of the unit square. Per instance: centre and size, colour.
inline constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_position_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 world = i_position_size.xyz + (u_right * a_corner.x + u_up * a_corner.y) * i_position_size.w;
    v_corner = a_corner;
    v_color = i_color;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// Corners run from -0.5 to 0.5 around the centre, so adding 0.5 gives the texture coordinate, and
// y is flipped so that the upper edge reads v = 0. Without a texture the quad becomes a soft disc:
// full alpha up to radius 0.25, half at 0.375, none from 0.5 on, which also hides the square's
// corners. Pixels with alpha of about 1/255 or less are discarded, so they write neither colour
// nor depth.
inline constexpr const char* kBillboardFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_textured;
out vec4 frag_color;
void main() {
    vec4 c = v_color;
    if (u_textured != 0)
        c *= texture(u_texture, vec2(v_corner.x + 0.5, 0.5 - v_corner.y));
    else
        c.a *= 1.0 - smoothstep(0.25, 0.5, length(v_corner));
    if (c.a <= 0.004) discard;
    frag_color = c;
}
)";

// Positions are already in world space: there is no model matrix, so the caller transforms the
// points before filling the buffer. The colour is per vertex, so a line whose ends differ blends
// from one to the other.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Fits a vertex shader that outputs a vec4 named v_color, such as kLineVertex; the name and type
// must match for the program to link. Alpha passes through unchanged and has an effect only where
// blending is on.
inline constexpr const char* kColorFragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag_color;
void main() { frag_color = v_color; }
)";

// Pixels from the top-left corner of the drawable to clip space.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Samples the texture for every pixel, with no untextured path: a plain coloured shape needs a
// white texel under its uv to come out in v_color. Nothing is discarded, so transparent texels
// rely on blending.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv) * v_color; }
)";

// One triangle that covers the screen, made from the vertex index alone.
inline constexpr const char* kFadeVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Goes with kFadeVertex, whose vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3) in clip
// space, so the draw needs three vertices and no attributes. The colour is the same everywhere;
// with alpha blending on, its alpha sets how much of the picture is covered.
inline constexpr const char* kFadeFragment = R"(#version 330 core
uniform vec4 u_color;
out vec4 frag_color;
void main() { frag_color = u_color; }
)";

}  // namespace bw::shaders
