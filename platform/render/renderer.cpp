#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

#include "platform/render/shaders_impl.h"

namespace bw {

Mat4 CameraView::view_matrix() const {
    return Mat4::rotation(rotation.inverse()) * Mat4::translation(-position);
}

Mat4 CameraView::projection_matrix(float aspect) const {
    if (orthographic) {
        float h = ortho_half_height;
        return Mat4::orthographic(-h * aspect, h * aspect, -h, h, near_plane, far_plane);
    }
    return Mat4::perspective(fov_y, aspect, near_plane, far_plane);
}

void SceneFrame::clear_lists() {
    items.clear();
    billboards.clear();
    lines.clear();
}

namespace {

constexpr GLuint kInstanceFloats = 24;  // model (16), colour (4), uv offset and scale (4)
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

GLuint compile(GLenum type, const char* source, std::string* log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        *log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Links a program; empty log on success. The first line of the driver's log is kept.
GLuint link(const char* name, const char* vs, const char* fs, std::string* error) {
    std::string log;
    GLuint v = compile(GL_VERTEX_SHADER, vs, &log);
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, &log) : 0;
    GLuint p = 0;
    if (v && f) {
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[1024] = {};
            glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
            log = buf;
            glDeleteProgram(p);
            p = 0;
        }
    }
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    if (!p) {
        std::string first = log.substr(0, log.find('\n'));
        *error = std::string("renderer: shader '") + name + "' does not build: " + first;
    }
    return p;
}

struct GpuMesh {
    std::uint32_t id = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    bool double_sided = false;
    bool flat = false;  // no thickness along some axis (a plane): casts no visible shadow
    Vec3 centre;        // bounding sphere in mesh space
    float radius = 0;
    // Coarser versions drawn when the mesh looks small on screen (built-in shapes only).
    std::array<const GpuMesh*, kPrimitiveDetails - 1> coarser{};
    // A CPU copy of small meshes (position, normal, uv per vertex), for merged batches.
    std::vector<float> cpu_vertices;
    std::vector<std::uint32_t> cpu_indices;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    bool transparent = false;
};

// One draw item, resolved and ready to sort.
struct Entry {
    const GpuMesh* mesh;  // the level of detail chosen
    std::uint32_t texture_id;
    bool lit, transparent;
    float depth;  // along the camera's forward axis
    float reach;  // the depth of the far side of its bounding sphere
    std::uint32_t index;
};

struct Batch {
    const GpuMesh* mesh;
    GLuint texture;
    bool lit, transparent;
    std::uint32_t first, count;  // instances
    // Merged: the instances pre-transformed into the merged buffers, drawn as one mesh.
    bool merged = false;
    std::uint32_t merged_first = 0, merged_count = 0;  // indices in the merged index buffer
};

// Small meshes drawn many times are merged into one pre-transformed vertex buffer per batch:
// software drivers run their vertex pipeline once per instance of an instanced draw, so
// 2,000 small instances cost far more than one draw of the same triangles.
constexpr std::size_t kMergeMaxVertices = 256;  // per mesh
constexpr std::uint32_t kMergeMinInstances = 4;
constexpr GLsizei kMergedStride = 12 * sizeof(float);  // position, normal, uv, colour

// Bits of the lit shader's variants.
constexpr int kLit = 1, kTextured = 2, kShadowed = 4;

// Opaque items grouped by shader, mesh and texture, inside a group by the depth of their far
// side, nearest first, so that the depth test spares the shading of hidden pixels: what lies
// on a large piece (a road on the ground, a line on the road) is drawn before it, where the
// depth of their centres often puts the large piece first. Blended ones after them,
// farthest first.
bool draw_order(const Entry& a, const Entry& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.transparent && a.depth != b.depth) return a.depth > b.depth;
    if (a.lit != b.lit) return a.lit;
    if ((a.texture_id != 0) != (b.texture_id != 0)) return a.texture_id == 0;
    if (a.mesh->id != b.mesh->id) return a.mesh->id < b.mesh->id;
    if (a.texture_id != b.texture_id) return a.texture_id < b.texture_id;
    if (a.transparent) return false;
    return a.reach < b.reach;
}

// The six planes of a view-projection matrix, normals pointing inwards and unit length.
std::array<Vec4, 6> frustum_planes(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float k) {
        return Vec4{a.x + k * b.x, a.y + k * b.y, a.z + k * b.z, a.w + k * b.w};
    };
    std::array<Vec4, 6> p = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                             add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
    for (Vec4& v : p) {
        float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len > 0) v = {v.x / len, v.y / len, v.z / len, v.w / len};
    }
    return p;
}

bool sphere_outside(const std::array<Vec4, 6>& planes, Vec3 c, float r) {
    for (const Vec4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return true;
    return false;
}

// Largest axis scale of a model matrix.
float max_scale(const Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c)
        best =
            std::max(best, m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]);
    return std::sqrt(best);
}

// An axis-aligned box in the light's space (x, y across the light, z along it).
struct LightBox {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool empty() const { return lo.x > hi.x; }
    void add(Vec3 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r), std::min(lo.z, p.z - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r), std::max(hi.z, p.z + r)};
    }
    bool overlaps_across(Vec3 p, float r) const {
        return p.x + r >= lo.x && p.x - r <= hi.x && p.y + r >= lo.y && p.y - r <= hi.y;
    }
};

// Screen radius in pixels below which a coarser level of detail is drawn.
constexpr float kDetailPixels[kPrimitiveDetails - 1] = {40.0f, 12.0f};

void set_instance_pointers(std::uint32_t first) {
    auto base = static_cast<std::uintptr_t>(first) * kInstanceStride;
    for (GLuint i = 0; i < 6; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
}

void upload(GLenum target, GLuint buffer, std::size_t* capacity, const void* data,
            std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > *capacity) {
        *capacity = std::max(bytes, *capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(*capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning: the driver may keep drawing from the old storage.
        glBufferData(target, static_cast<GLsizeiptr>(*capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

struct Renderer::Impl {
    Window& window;
    RendererDef def;
    PixelSize frame_size;
    RenderStats stats;

    std::unordered_map<std::uint32_t, GpuMesh> meshes;
    std::uint32_t next_mesh = 1;
    std::array<MeshId, 5> primitives{};
    std::vector<std::uint32_t> builtin;  // primitives and their levels of detail
    std::unordered_map<std::uint32_t, GpuTexture> textures;
    std::uint32_t next_texture = 1;
    TextureId white;
    std::unordered_map<std::uint64_t, GLuint> font_atlases;

    // Lit-shader variants by kLitFlag bits.
    struct LitProgram {
        GLuint id = 0;
        GLint view_proj, still_lookup, still_offset, moving_lookup, moving_offset, texture,
            shadow_map, still_area, moving_area, light_dir, light_color, sky, ground,
            shadow_strength;
    };
    std::array<LitProgram, 8> lit_programs{};
    GLuint depth_program = 0, billboard_program = 0, line_program = 0, ui_program = 0,
           fade_program = 0;
    GLint depth_light_vp = -1;
    GLint bb_view_proj = -1, bb_right = -1, bb_up = -1, bb_texture = -1, bb_textured = -1;
    GLint line_view_proj = -1;
    GLint ui_screen = -1, ui_texture = -1;
    GLint fade_color = -1;

    // Instance data goes round a ring of buffers: rewriting one that the previous frame still
    // draws from would stall, and orphaning makes software drivers allocate every frame.
    static constexpr int kInstanceRing = 3;
    std::array<GLuint, kInstanceRing> instance_ring{};
    std::array<std::size_t, kInstanceRing> instance_capacity{};
    int ring_slot = 0;
    GLuint instance_vbo = 0;  // the ring buffer of the current view
    // Merged batches: vertex and index buffers in a ring as well; reused as they are while
    // the merged items do not change (static scenery seen from a still camera).
    std::array<GLuint, kInstanceRing> merged_vao{}, merged_vbo{}, merged_ibo{};
    std::array<std::size_t, kInstanceRing> merged_vbo_capacity{}, merged_ibo_capacity{};
    int merged_slot = 0;
    std::vector<float> merged_key, merged_key_last;
    std::vector<float> merged_vertices;
    std::vector<std::uint32_t> merged_indices;
    // Two shadow maps: one for the casters that stand still, kept while its box holds the
    // view's needs, and a smaller one for the casters that moved lately (a driven car),
    // redrawn as they move, which also holds the still casters across its box. Both are
    // areas of one depth texture (the still map at the bottom left, the moving one above
    // it), so that a receiver needs one lookup whichever map it is in.
    GLuint shadow_fbo = 0, shadow_texture = 0;
    int atlas_width = 0, atlas_height = 0;
    struct ShadowMap {
        int size = 0;
        int drawn = 0;       // texels along each side in use this frame, at most `size`
        int x0 = 0, y0 = 0;  // its corner in the shadow texture, texels
        Mat4 view_proj;
        Mat4 lookup;      // world to its area of the shadow texture, 0..1 (depth 0..1)
        float texel = 0;  // metres per texel
        bool used = false;
        LightBox box;  // what the map covers, in the light's space
        std::vector<Entry> entries;
        std::vector<Batch> batches;
        // What the map holds: the light matrix, then per caster batch its mesh, sidedness
        // and count, then the casters' instance data. It is redrawn only when this changes.
        std::vector<float> key, key_last;
    };
    ShadowMap still_map, moving_map;
    bool shadows_on = true;  // false: the quality setting turned shadows off
    Quat kept_light;         // the light the still map's box was fitted for
    // Casters of the view being drawn, with their bounds in the light's space.
    struct Caster {
        Entry entry;
        Vec3 centre;
        float radius;
        bool moving;
    };
    std::vector<Caster> casters;
    GLuint billboard_vao = 0, billboard_quad = 0, billboard_vbo = 0;
    std::size_t billboard_capacity = 0;
    GLuint line_vao = 0, line_vbo = 0;
    std::size_t line_capacity = 0;
    GLuint ui_vao = 0, ui_vbo = 0;
    std::size_t ui_capacity = 0;
    GLuint empty_vao = 0;

    // Per-frame scratch, kept to avoid reallocations.
    std::vector<Entry> entries;
    std::vector<Batch> batches;
    std::vector<float> instance_data;
    std::vector<std::uint32_t> order;
    std::vector<float> scratch;

    explicit Impl(Window& w) : window(w) {}

    ~Impl() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.id);
        for (auto& [id, t] : font_atlases)
            glDeleteTextures(1, &t);
        for (const LitProgram& p : lit_programs)
            if (p.id) glDeleteProgram(p.id);
        for (GLuint p : {depth_program, billboard_program, line_program, ui_program, fade_program})
            if (p) glDeleteProgram(p);
        glDeleteBuffers(kInstanceRing, instance_ring.data());
        glDeleteBuffers(kInstanceRing, merged_vbo.data());
        glDeleteBuffers(kInstanceRing, merged_ibo.data());
        glDeleteVertexArrays(kInstanceRing, merged_vao.data());
        GLuint buffers[] = {billboard_quad, billboard_vbo, line_vbo, ui_vbo};
        glDeleteBuffers(4, buffers);
        GLuint vaos[] = {billboard_vao, line_vao, ui_vao, empty_vao};
        glDeleteVertexArrays(4, vaos);
        if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
        if (shadow_texture) glDeleteTextures(1, &shadow_texture);
    }

    bool build_programs(std::string* error) {
        namespace s = shaders;
        for (int flags = 0; flags < 8; ++flags) {
            std::string head = "#version 330 core\n";
            if (flags & kLit) head += "#define LIT\n";
            if (flags & kTextured) head += "#define TEXTURED\n";
            if (flags & kShadowed) head += "#define SHADOWS\n";
            std::string vs = head + s::kLitVertex, fs = head + s::kLitFragment;
            LitProgram& p = lit_programs[static_cast<std::size_t>(flags)];
            p.id = link("lit", vs.c_str(), fs.c_str(), error);
            if (!p.id) return false;
            auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
            p.view_proj = u("u_view_proj");
            p.still_lookup = u("u_still_lookup");
            p.still_offset = u("u_still_offset");
            p.moving_lookup = u("u_moving_lookup");
            p.moving_offset = u("u_moving_offset");
            p.texture = u("u_texture");
            p.shadow_map = u("u_shadow_map");
            p.still_area = u("u_still_area");
            p.moving_area = u("u_moving_area");
            p.light_dir = u("u_light_dir");
            p.light_color = u("u_light_color");
            p.sky = u("u_sky");
            p.ground = u("u_ground");
            p.shadow_strength = u("u_shadow_strength");
        }
        depth_program = link("depth", s::kDepthVertex, s::kDepthFragment, error);
        if (!depth_program) return false;
        billboard_program = link("billboard", s::kBillboardVertex, s::kBillboardFragment, error);
        if (!billboard_program) return false;
        line_program = link("line", s::kLineVertex, s::kColorFragment, error);
        if (!line_program) return false;
        ui_program = link("ui", s::kUiVertex, s::kUiFragment, error);
        if (!ui_program) return false;
        fade_program = link("fade", s::kFadeVertex, s::kFadeFragment, error);
        if (!fade_program) return false;

        auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
        depth_light_vp = u(depth_program, "u_light_view_proj");
        bb_view_proj = u(billboard_program, "u_view_proj");
        bb_right = u(billboard_program, "u_right");
        bb_up = u(billboard_program, "u_up");
        bb_texture = u(billboard_program, "u_texture");
        bb_textured = u(billboard_program, "u_textured");
        line_view_proj = u(line_program, "u_view_proj");
        ui_screen = u(ui_program, "u_screen");
        ui_texture = u(ui_program, "u_texture");
        fade_color = u(fade_program, "u_color");
        return true;
    }

    bool build_buffers(std::string* error) {
        glGenBuffers(kInstanceRing, instance_ring.data());
        instance_vbo = instance_ring[0];
        glGenVertexArrays(kInstanceRing, merged_vao.data());
        glGenBuffers(kInstanceRing, merged_vbo.data());
        glGenBuffers(kInstanceRing, merged_ibo.data());
        for (int i = 0; i < kInstanceRing; ++i) {
            glBindVertexArray(merged_vao[static_cast<std::size_t>(i)]);
            glBindBuffer(GL_ARRAY_BUFFER, merged_vbo[static_cast<std::size_t>(i)]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged_ibo[static_cast<std::size_t>(i)]);
            const GLuint sizes[] = {3, 3, 2};
            std::uintptr_t offset = 0;
            for (GLuint a = 0; a < 3; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribPointer(a, static_cast<GLint>(sizes[a]), GL_FLOAT, GL_FALSE,
                                      kMergedStride, reinterpret_cast<const void*>(offset));
                offset += sizes[a] * sizeof(float);
            }
            // The tint per vertex; the model matrix and uv transform are the constant
            // identity set before each merged draw (attributes 3-6 and 8 stay disabled).
            glEnableVertexAttribArray(7);
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kMergedStride,
                                  reinterpret_cast<const void*>(offset));
        }
        glBindVertexArray(0);

        // Shadow maps: one depth texture compared in the sampler (hardware PCF).
        shadows_on = def.shadow_map_size > 0;
        def.shadow_map_size = std::clamp(def.shadow_map_size, 256, 8192);
        glGenTextures(1, &shadow_texture);
        glGenFramebuffers(1, &shadow_fbo);
        size_shadow_maps();
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture,
                               0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            *error = "renderer: the shadow map framebuffer is incomplete";
            return false;
        }

        // Billboards: a unit square drawn once per particle.
        const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        glGenVertexArrays(1, &billboard_vao);
        glBindVertexArray(billboard_vao);
        glGenBuffers(1, &billboard_quad);
        glBindBuffer(GL_ARRAY_BUFFER, billboard_quad);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &billboard_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, billboard_vbo);
        for (GLuint i = 1; i <= 2; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }

        glGenVertexArrays(1, &line_vao);
        glBindVertexArray(line_vao);
        glGenBuffers(1, &line_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, line_vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));

        glGenVertexArrays(1, &ui_vao);
        glBindVertexArray(ui_vao);
        glGenBuffers(1, &ui_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiDrawList::Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiDrawList::Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiDrawList::Vertex, color)));

        glGenVertexArrays(1, &empty_vao);
        glBindVertexArray(0);
        return true;
    }

    // (Re)allocates the shadow texture for def.shadow_map_size: the moving casters' map has
    // half the texels along each side (it covers a few vehicles, not the view) and lies above
    // the still casters' one.
    void size_shadow_maps() {
        still_map.size = def.shadow_map_size;
        moving_map.size = std::max(256, def.shadow_map_size / 2);
        moving_map.y0 = still_map.size;
        atlas_width = std::max(still_map.size, moving_map.size);
        atlas_height = still_map.size + moving_map.size;
        glBindTexture(GL_TEXTURE_2D, shadow_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, atlas_width, atlas_height, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        for (ShadowMap* m : {&still_map, &moving_map}) {
            m->key_last.clear();
            m->box = LightBox{};
        }
    }

    // The map's area in the shadow texture as the lit shader tests it (lo.xy, hi.xy), a texel
    // inside its edges so that the four texels of a lookup never reach the other map; an empty
    // area while the map is not used.
    std::array<float, 4> area(const ShadowMap& m) const {
        if (!m.used) return {1, 1, 0, 0};
        const auto w = static_cast<float>(atlas_width), h = static_cast<float>(atlas_height);
        return {static_cast<float>(m.x0 + 1) / w, static_cast<float>(m.y0 + 1) / h,
                static_cast<float>(m.x0 + m.drawn - 1) / w,
                static_cast<float>(m.y0 + m.drawn - 1) / h};
    }

    const GpuTexture* texture(TextureId id) const {
        auto it = textures.find(id.value);
        return it == textures.end() ? nullptr : &it->second;
    }

    GLuint texture_or_white(TextureId id) const {
        const GpuTexture* t = texture(id);
        return t ? t->id : textures.at(white.value).id;
    }

    GLuint font_atlas(const Font& font) {
        auto it = font_atlases.find(font.id());
        if (it != font_atlases.end()) return it->second;
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlas_width(), font.atlas_height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.atlas_pixels());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Sampled as white with the coverage in alpha, so text shares the UI program.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        font_atlases[font.id()] = t;
        return t;
    }

    void count(int calls, int instances, std::int64_t triangles) {
        stats.draw_calls += calls;
        stats.instances += instances;
        stats.triangles += triangles;
    }

    // Appends the instance data of `list` (sorted) and makes its batches.
    void make_batches(std::vector<Entry>& list, const SceneFrame& frame, std::vector<Batch>* out) {
        std::sort(list.begin(), list.end(), draw_order);
        out->clear();
        std::size_t base = instance_data.size() / kInstanceFloats;
        instance_data.resize(instance_data.size() + list.size() * kInstanceFloats);
        float* dst = instance_data.data() + base * kInstanceFloats;
        const GLuint white_id = textures.at(white.value).id;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Entry& e = list[k];
            const DrawItem& it = frame.items[e.index];
            std::copy(&it.model.m[0][0], &it.model.m[0][0] + 16, dst);
            dst[16] = it.color.r;
            dst[17] = it.color.g;
            dst[18] = it.color.b;
            dst[19] = it.color.a;
            dst[20] = it.texture_offset.x;
            dst[21] = it.texture_offset.y;
            dst[22] = it.texture_scale.x;
            dst[23] = it.texture_scale.y;
            dst += kInstanceFloats;
            const Entry* prev = k ? &list[k - 1] : nullptr;
            if (prev && prev->mesh == e.mesh && prev->texture_id == e.texture_id &&
                prev->lit == e.lit && prev->transparent == e.transparent) {
                ++out->back().count;
            } else {
                GLuint t = e.texture_id ? textures.at(e.texture_id).id : white_id;
                out->push_back(
                    {e.mesh, t, e.lit, e.transparent, static_cast<std::uint32_t>(base + k), 1});
            }
        }
    }

    // Culls and picks levels of detail for the view; with `light_inv` (the light's space)
    // every caster is listed with its bounds there, for the shadow maps to choose from.
    void build_entries(const SceneFrame& frame, const Mat4& view_proj, float viewport_height,
                       const Quat* light_inv) {
        entries.clear();
        casters.clear();
        const CameraView& cam = frame.camera;
        const Vec3 eye = cam.position;
        const Vec3 forward = cam.rotation * Vec3::forward();
        const auto planes = frustum_planes(view_proj);
        // Pixels per metre at unit distance (perspective) or everywhere (orthographic).
        const float pixel_scale =
            viewport_height * 0.5f /
            (cam.orthographic ? cam.ortho_half_height : std::tan(cam.fov_y * kDegToRad * 0.5f));
        std::uint32_t last_id = 0;
        const GpuMesh* last_mesh = nullptr;
        for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
            const DrawItem& it = frame.items[i];
            if (it.mesh.value != last_id) {
                auto found = meshes.find(it.mesh.value);
                last_mesh = found == meshes.end() ? nullptr : &found->second;
                last_id = it.mesh.value;
            }
            if (!last_mesh) continue;
            const Vec3 centre = it.model.transform_point(last_mesh->centre);
            const float radius = last_mesh->radius * max_scale(it.model);
            const float depth = dot(centre - eye, forward);
            const GpuMesh* mesh = last_mesh;
            const float pixels =
                radius * pixel_scale / (cam.orthographic ? 1.0f : std::max(depth, 1e-3f));
            for (std::size_t d = 0; d < mesh->coarser.size(); ++d)
                if (last_mesh->coarser[d] && pixels < kDetailPixels[d])
                    mesh = last_mesh->coarser[d];
            const GpuTexture* tex = texture(it.texture);
            bool transparent = it.color.a < 0.999f || (tex && tex->transparent);
            Entry e{mesh, tex ? it.texture.value : 0, it.lit, transparent, depth, depth + radius,
                    i};
            if (!sphere_outside(planes, centre, radius)) entries.push_back(e);
            // Flat meshes (planes) lie on what they would shadow: they cast nothing visible.
            if (light_inv && it.cast_shadows && !last_mesh->flat) {
                e.transparent = false;  // shadows are opaque whatever the tint
                // Casters draw at the coarsest detail: its faces lie inside the finer
                // surface, so they never shadow the lit side of their own shape.
                if (last_mesh->coarser.back()) e.mesh = last_mesh->coarser.back();
                casters.push_back({e, *light_inv * centre, radius, it.moving});
            }
        }
    }

    // Sorts the view's and the shadow maps' entries into batches and uploads their instances.
    void upload_batches(const SceneFrame& frame) {
        instance_data.clear();
        make_batches(entries, frame, &batches);
        for (ShadowMap* m : {&still_map, &moving_map})
            make_batches(m->entries, frame, &m->batches);
        merge_batches();
        ring_slot = (ring_slot + 1) % kInstanceRing;
        instance_vbo = instance_ring[static_cast<std::size_t>(ring_slot)];
        std::size_t bytes = instance_data.size() * sizeof(float);
        std::size_t& capacity = instance_capacity[static_cast<std::size_t>(ring_slot)];
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        if (bytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            instance_data.data());
    }

    static bool mergeable(const Batch& b) {
        return !b.mesh->cpu_vertices.empty() && b.count >= kMergeMinInstances;
    }

    // Pre-transforms the instances of mergeable batches into the merged buffers, unless they
    // are the same as last frame's.
    void merge_batches() {
        merged_key.clear();
        std::uint32_t index_base = 0;
        for (std::vector<Batch>* list : {&batches, &still_map.batches, &moving_map.batches})
            for (Batch& b : *list) {
                if (!def.merge_batches || !mergeable(b)) continue;
                b.merged = true;
                b.merged_first = index_base;
                b.merged_count = static_cast<std::uint32_t>(b.mesh->cpu_indices.size()) * b.count;
                index_base += b.merged_count;
                merged_key.push_back(static_cast<float>(b.mesh->id));
                merged_key.push_back(static_cast<float>(b.count));
                const float* inst = instance_data.data() + std::size_t{b.first} * kInstanceFloats;
                merged_key.insert(merged_key.end(), inst,
                                  inst + std::size_t{b.count} * kInstanceFloats);
            }
        if (merged_key.empty() || merged_key == merged_key_last) return;
        merged_key_last = merged_key;

        merged_vertices.clear();
        merged_indices.clear();
        for (const std::vector<Batch>* list : {&batches, &still_map.batches, &moving_map.batches})
            for (const Batch& b : *list) {
                if (!b.merged) continue;
                const GpuMesh& m = *b.mesh;
                const std::size_t n = m.cpu_vertices.size() / 8;
                for (std::uint32_t k = 0; k < b.count; ++k) {
                    const float* in =
                        instance_data.data() + std::size_t{b.first + k} * kInstanceFloats;
                    const Vec3 c0{in[0], in[1], in[2]}, c1{in[4], in[5], in[6]},
                        c2{in[8], in[9], in[10]}, t{in[12], in[13], in[14]};
                    // Normals through the cofactor matrix, as the lit shader does.
                    Vec3 f0 = cross(c1, c2), f1 = cross(c2, c0), f2 = cross(c0, c1);
                    if (dot(c0, f0) < 0) {
                        f0 = -f0;
                        f1 = -f1;
                        f2 = -f2;
                    }
                    const auto base = static_cast<std::uint32_t>(merged_vertices.size() / 12);
                    for (std::size_t v = 0; v < n; ++v) {
                        const float* src = &m.cpu_vertices[v * 8];
                        Vec3 p = c0 * src[0] + c1 * src[1] + c2 * src[2] + t;
                        Vec3 nn = f0 * src[3] + f1 * src[4] + f2 * src[5];
                        merged_vertices.insert(
                            merged_vertices.end(),
                            {p.x, p.y, p.z, nn.x, nn.y, nn.z, src[6] * in[22] + in[20],
                             src[7] * in[23] + in[21], in[16], in[17], in[18], in[19]});
                    }
                    for (std::uint32_t i : m.cpu_indices)
                        merged_indices.push_back(base + i);
                }
            }
        merged_slot = (merged_slot + 1) % kInstanceRing;
        const auto slot = static_cast<std::size_t>(merged_slot);
        glBindVertexArray(0);
        auto put = [](GLenum target, GLuint buffer, std::size_t* capacity, const void* data,
                      std::size_t bytes) {
            glBindBuffer(target, buffer);
            if (bytes > *capacity) {
                *capacity = std::max(bytes, *capacity * 2);
                glBufferData(target, static_cast<GLsizeiptr>(*capacity), nullptr, GL_DYNAMIC_DRAW);
            }
            glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        };
        put(GL_ARRAY_BUFFER, merged_vbo[slot], &merged_vbo_capacity[slot], merged_vertices.data(),
            merged_vertices.size() * sizeof(float));
        put(GL_ELEMENT_ARRAY_BUFFER, merged_ibo[slot], &merged_ibo_capacity[slot],
            merged_indices.data(), merged_indices.size() * sizeof(std::uint32_t));
    }

    void draw_batch(const Batch& b) {
        if (b.merged) {
            glBindVertexArray(merged_vao[static_cast<std::size_t>(merged_slot)]);
            glVertexAttrib4f(3, 1, 0, 0, 0);
            glVertexAttrib4f(4, 0, 1, 0, 0);
            glVertexAttrib4f(5, 0, 0, 1, 0);
            glVertexAttrib4f(6, 0, 0, 0, 1);
            glVertexAttrib4f(8, 0, 0, 1, 1);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.merged_count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(std::uintptr_t{b.merged_first} *
                                                         sizeof(std::uint32_t)));
            count(1, static_cast<int>(b.count), static_cast<std::int64_t>(b.merged_count / 3));
            return;
        }
        glBindVertexArray(b.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        set_instance_pointers(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        count(1, static_cast<int>(b.count),
              static_cast<std::int64_t>(b.mesh->index_count / 3) * b.count);
    }

    // The light's orientation: it looks along the light's direction.
    static Quat light_rotation(const SceneFrame& f) {
        Vec3 dir = normalize(f.light.direction);
        if (dir == Vec3{}) dir = Vec3{0, -1, 0};
        return Quat::look_rotation(dir, std::abs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    }

    // The part of the view within the shadow distance, as a box in the light's space.
    static LightBox view_slice(const SceneFrame& f, float aspect, const Quat& light_inv) {
        const CameraView& c = f.camera;
        float near_d = c.near_plane;
        float far_d = std::max(near_d + 0.01f, std::min(c.far_plane, f.light.shadow_distance));
        Vec3 fwd = c.rotation * Vec3::forward(), right = c.rotation * Vec3::right(),
             up = c.rotation * Vec3::up();
        LightBox box;
        for (float d : {near_d, far_d}) {
            float hh =
                c.orthographic ? c.ortho_half_height : d * std::tan(c.fov_y * kDegToRad * 0.5f);
            float hw = hh * aspect;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    box.add(light_inv * (c.position + fwd * d + right * (sx * hw) + up * (sy * hh)),
                            0.0f);
        }
        return box;
    }

    // Rounds a box out to whole `step`s across the light (so its texel size holds while the
    // needs inside it change a little) and snaps its corner to whole texels of a map of
    // `size`, so shadow edges do not crawl; along the light, to whole steps as well.
    static LightBox round_box(LightBox box, float step, int size) {
        for (float* lo : {&box.lo.x, &box.lo.y}) {
            float* hi = lo == &box.lo.x ? &box.hi.x : &box.hi.y;
            float extent = std::max(step, std::ceil((*hi - *lo) / step) * step);
            float texel = extent / static_cast<float>(size);
            *lo = std::floor(*lo / texel) * texel;
            *hi = *lo + extent;
        }
        box.lo.z = std::floor(box.lo.z / step) * step - step;
        box.hi.z = std::ceil(box.hi.z / step) * step + step;
        return box;
    }

    static bool holds(const LightBox& outer, const LightBox& inner) {
        return !outer.empty() && inner.lo.x >= outer.lo.x && inner.lo.y >= outer.lo.y &&
               inner.lo.z >= outer.lo.z && inner.hi.x <= outer.hi.x && inner.hi.y <= outer.hi.y &&
               inner.hi.z <= outer.hi.z;
    }

    // What the casters of one kind need: across the light, where they reach into the view
    // slice; along it, from the nearest of them to the farthest point of the slice.
    LightBox needs(const LightBox& slice, bool moving) const {
        LightBox need;
        for (const Caster& c : casters)
            if (c.moving == moving && slice.overlaps_across(c.centre, c.radius))
                need.add(c.centre, c.radius);
        if (need.empty()) return need;
        need.lo = {std::max(need.lo.x, slice.lo.x), std::max(need.lo.y, slice.lo.y),
                   std::min(need.lo.z, slice.lo.z)};
        need.hi = {std::min(need.hi.x, slice.hi.x), std::min(need.hi.y, slice.hi.y), slice.hi.z};
        return need;
    }

    // Picks the map's box and its casters. The still casters' map has room around what the
    // view needs and keeps its box while the needs stay inside it (and it is not more than
    // twice too large), so a moving camera reuses the map for many frames; the moving
    // casters' map is fitted closely.
    void fit_map(ShadowMap& m, const LightBox& slice, const Quat& light_inv, bool moving) {
        m.entries.clear();
        m.used = false;
        LightBox need = needs(slice, moving);
        if (need.empty()) return;
        constexpr float kStillStep = 4.0f, kMovingStep = 1.0f;  // metres
        const float step = moving ? kMovingStep : kStillStep;
        LightBox fresh = need;
        if (!moving) {
            float mx = std::max(kStillStep, 0.25f * (need.hi.x - need.lo.x));
            float my = std::max(kStillStep, 0.25f * (need.hi.y - need.lo.y));
            fresh.lo = {need.lo.x - mx, need.lo.y - my, need.lo.z - kStillStep};
            fresh.hi = {need.hi.x + mx, need.hi.y + my, need.hi.z + kStillStep};
        }
        fresh = round_box(fresh, step, m.size);
        // The moving casters' map needs no texels finer than the screen shows near them: a
        // small box is drawn into part of its area (fewer pixels to draw and to clear).
        constexpr float kMovingTexel = 0.01f;  // metres
        m.drawn = m.size;
        if (moving) {
            const float extent = std::max(fresh.hi.x - fresh.lo.x, fresh.hi.y - fresh.lo.y);
            m.drawn = std::clamp(static_cast<int>(std::ceil(extent / kMovingTexel)), 64, m.size);
            fresh = round_box(fresh, step, m.drawn);
        }
        const LightBox& kept = m.box;
        bool keep = !moving && holds(kept, need) && kept_light == light_inv &&
                    kept.hi.x - kept.lo.x <= 2 * (fresh.hi.x - fresh.lo.x) &&
                    kept.hi.y - kept.lo.y <= 2 * (fresh.hi.y - fresh.lo.y);
        LightBox box = keep ? kept : fresh;
        // Every caster of the kind across the box casts into it, and into the moving casters'
        // map the still ones across it as well (receivers there look only in that map): the
        // box reaches towards the light far enough for all of them.
        for (const Caster& c : casters)
            if ((moving || !c.moving) && box.overlaps_across(c.centre, c.radius)) {
                m.entries.push_back(c.entry);
                box.lo.z = std::min(box.lo.z, std::floor((c.centre.z - c.radius) / step) * step);
            }
        m.box = box;
        if (!moving) kept_light = light_inv;
        m.texel = std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y) / static_cast<float>(m.drawn);
        m.view_proj =
            Mat4::orthographic(box.lo.x, box.hi.x, box.lo.y, box.hi.y, box.lo.z, box.hi.z) *
            Mat4::rotation(light_inv);
        // Clip space to the map's area of the shadow texture.
        Mat4 to_area = Mat4::identity();
        const float sx = static_cast<float>(m.drawn) / static_cast<float>(atlas_width);
        const float sy = static_cast<float>(m.drawn) / static_cast<float>(atlas_height);
        to_area.m[0][0] = 0.5f * sx;
        to_area.m[1][1] = 0.5f * sy;
        to_area.m[2][2] = 0.5f;
        to_area.m[3][0] = 0.5f * sx + static_cast<float>(m.x0) / static_cast<float>(atlas_width);
        to_area.m[3][1] = 0.5f * sy + static_cast<float>(m.y0) / static_cast<float>(atlas_height);
        to_area.m[3][2] = 0.5f;
        m.lookup = to_area * m.view_proj;
        m.used = !m.entries.empty();
    }

    // True when the casters or the light matrix differ from what the map was drawn from.
    bool shadow_map_changed(ShadowMap& m) {
        m.key.assign(&m.view_proj.m[0][0], &m.view_proj.m[0][0] + 16);
        for (const Batch& b : m.batches) {
            m.key.insert(m.key.end(),
                         {static_cast<float>(b.mesh->id), b.mesh->double_sided ? 1.0f : 0.0f,
                          static_cast<float>(b.count)});
            const auto first = std::size_t{b.first} * kInstanceFloats;
            m.key.insert(
                m.key.end(), instance_data.begin() + static_cast<std::ptrdiff_t>(first),
                instance_data.begin() +
                    static_cast<std::ptrdiff_t>(first + std::size_t{b.count} * kInstanceFloats));
        }
        if (m.key == m.key_last) return false;
        std::swap(m.key, m.key_last);
        return true;
    }

    void shadow_pass(const ShadowMap& m) {
        ++stats.shadow_passes;
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glViewport(m.x0, m.y0, m.drawn, m.drawn);
        glScissor(m.x0, m.y0, m.drawn, m.drawn);  // the clear too keeps to the map's area
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glUseProgram(depth_program);
        glUniformMatrix4fv(depth_light_vp, 1, GL_FALSE, &m.view_proj.m[0][0]);
        for (const Batch& b : m.batches) {
            set_cull(b.mesh->double_sided);
            draw_batch(b);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void set_cull(bool double_sided) {
        if (double_sided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
    }

    void draw_lines(const SceneFrame& f, const Mat4& view_proj) {
        if (f.lines.empty()) return;
        scratch.clear();
        for (const DebugLine& l : f.lines)
            for (Vec3 p : {l.from, l.to})
                scratch.insert(scratch.end(),
                               {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        glBindVertexArray(line_vao);
        upload(GL_ARRAY_BUFFER, line_vbo, &line_capacity, scratch.data(),
               scratch.size() * sizeof(float));
        glUseProgram(line_program);
        glUniformMatrix4fv(line_view_proj, 1, GL_FALSE, &view_proj.m[0][0]);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(f.lines.size() * 2));
        count(1, 0, 0);
    }

    void draw_billboards(const SceneFrame& f, const Mat4& view_proj) {
        if (f.billboards.empty()) return;
        const CameraView& c = f.camera;
        Vec3 fwd = c.rotation * Vec3::forward();
        order.resize(f.billboards.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return dot(f.billboards[a].position - c.position, fwd) >
                   dot(f.billboards[b].position - c.position, fwd);
        });
        scratch.clear();
        for (std::uint32_t i : order) {
            const Billboard& b = f.billboards[i];
            scratch.insert(scratch.end(), {b.position.x, b.position.y, b.position.z, b.size,
                                           b.color.r, b.color.g, b.color.b, b.color.a});
        }
        glBindVertexArray(billboard_vao);
        upload(GL_ARRAY_BUFFER, billboard_vbo, &billboard_capacity, scratch.data(),
               scratch.size() * sizeof(float));
        glUseProgram(billboard_program);
        glUniformMatrix4fv(bb_view_proj, 1, GL_FALSE, &view_proj.m[0][0]);
        Vec3 r = c.rotation * Vec3::right(), u = c.rotation * Vec3::up();
        glUniform3f(bb_right, r.x, r.y, r.z);
        glUniform3f(bb_up, u.x, u.y, u.z);
        glUniform1i(bb_texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_CULL_FACE);
        // Consecutive billboards (in back-to-front order) with one texture share a call.
        std::size_t start = 0;
        while (start < order.size()) {
            TextureId tex = f.billboards[order[start]].texture;
            std::size_t end = start + 1;
            while (end < order.size() && f.billboards[order[end]].texture == tex)
                ++end;
            const GpuTexture* t = texture(tex);
            glUniform1i(bb_textured, t ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, t ? t->id : textures.at(white.value).id);
            const std::uintptr_t base = start * 8 * sizeof(float);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>(base));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>(base + 4 * sizeof(float)));
            glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(end - start));
            count(1, static_cast<int>(end - start), static_cast<std::int64_t>(end - start) * 2);
            start = end;
        }
    }

    void draw_scene(const SceneFrame& f) {
        // Viewport in GL's bottom-left pixel coordinates.
        const Rect& v = f.camera.viewport;
        const float fw = static_cast<float>(frame_size.width),
                    fh = static_cast<float>(frame_size.height);
        GLint vx = static_cast<GLint>(std::lround(v.x * fw));
        GLint vw = static_cast<GLint>(std::lround((v.x + v.width) * fw)) - vx;
        GLint top = static_cast<GLint>(std::lround(v.y * fh));
        GLint vh = static_cast<GLint>(std::lround((v.y + v.height) * fh)) - top;
        GLint vy = frame_size.height - top - vh;
        if (vw <= 0 || vh <= 0) return;
        const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
        const GLuint white_gl = textures.at(white.value).id;
        const Mat4 view_proj = f.camera.projection_matrix(aspect) * f.camera.view_matrix();

        bool shadows = shadows_on && f.has_light && f.light.shadows && f.light.intensity > 0.0f;
        const Quat light_inv = light_rotation(f).inverse();
        build_entries(f, view_proj, static_cast<float>(vh), shadows ? &light_inv : nullptr);
        const LightBox slice = shadows ? view_slice(f, aspect, light_inv) : LightBox{};
        for (ShadowMap* m : {&still_map, &moving_map}) {
            if (shadows)
                fit_map(*m, slice, light_inv, m == &moving_map);
            else
                m->used = false, m->entries.clear();
        }
        upload_batches(f);
        shadows = shadows && (still_map.used || moving_map.used);
        for (ShadowMap* m : {&still_map, &moving_map})
            if (m->used && shadow_map_changed(*m)) shadow_pass(*m);

        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (f.camera.clear == ClearMode::ColorAndDepth) {
            const Color& c = f.camera.clear_color;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (f.camera.clear == ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_texture);
        glActiveTexture(GL_TEXTURE0);
        const std::array<float, 4> still_area = area(still_map), moving_area = area(moving_map);

        const Vec3 dir = normalize(f.light.direction);
        const float k = f.has_light ? f.light.intensity : 0.0f;
        int current = -1;
        // Switches to the shader variant of a batch, setting its uniforms for this view.
        auto use = [&](const Batch& b) {
            int flags = (b.lit ? kLit : 0) | (b.texture != white_gl ? kTextured : 0) |
                        (b.lit && shadows ? kShadowed : 0);
            if (flags == current) return;
            current = flags;
            const LitProgram& p = lit_programs[static_cast<std::size_t>(flags)];
            glUseProgram(p.id);
            glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, &view_proj.m[0][0]);
            glUniformMatrix4fv(p.still_lookup, 1, GL_FALSE, &still_map.lookup.m[0][0]);
            glUniform1f(p.still_offset, still_map.texel * 1.5f);
            glUniformMatrix4fv(p.moving_lookup, 1, GL_FALSE, &moving_map.lookup.m[0][0]);
            glUniform1f(p.moving_offset, moving_map.texel * 1.5f);
            glUniform4fv(p.still_area, 1, still_area.data());
            glUniform4fv(p.moving_area, 1, moving_area.data());
            glUniform1i(p.texture, 0);
            glUniform1i(p.shadow_map, 1);
            glUniform3f(p.light_dir, dir.x, dir.y, dir.z);
            glUniform3f(p.light_color, f.light.color.r * k, f.light.color.g * k,
                        f.light.color.b * k);
            glUniform3f(p.sky, f.ambient.sky.r, f.ambient.sky.g, f.ambient.sky.b);
            glUniform3f(p.ground, f.ambient.ground.r, f.ambient.ground.g, f.ambient.ground.b);
            glUniform1f(p.shadow_strength, clamp01(f.light.shadow_strength));
        };
        auto draw_lit = [&](bool transparent) {
            for (const Batch& b : batches) {
                if (b.transparent != transparent) continue;
                use(b);
                set_cull(b.mesh->double_sided);
                glBindTexture(GL_TEXTURE_2D, b.texture);
                draw_batch(b);
            }
        };
        draw_lit(false);
        draw_lines(f, view_proj);
        current = -1;

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw_lit(true);
        draw_billboards(f, view_proj);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void overlay_state() {
        glViewport(0, 0, frame_size.width, frame_size.height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void draw_ui(const UiDrawList& list) {
        if (list.vertices().empty()) return;
        overlay_state();
        glBindVertexArray(ui_vao);
        upload(GL_ARRAY_BUFFER, ui_vbo, &ui_capacity, list.vertices().data(),
               list.vertices().size() * sizeof(UiDrawList::Vertex));
        glUseProgram(ui_program);
        glUniform2f(ui_screen, static_cast<float>(frame_size.width),
                    static_cast<float>(frame_size.height));
        glUniform1i(ui_texture, 0);
        glActiveTexture(GL_TEXTURE0);
        for (const UiDrawList::Batch& b : list.batches()) {
            if (!b.count) continue;
            glBindTexture(GL_TEXTURE_2D,
                          b.font ? font_atlas(*b.font) : texture_or_white(b.texture));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            count(1, 0, b.count / 3);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    void draw_fade(Color c, float opacity) {
        float a = clamp01(opacity);
        if (a <= 0.0f) return;
        overlay_state();
        glUseProgram(fade_program);
        glUniform4f(fade_color, c.r, c.g, c.b, a);
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        count(1, 0, 1);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    TextureId add_texture(const Picture& image, const TextureOptions& o) {
        GpuTexture t;
        t.width = image.width;
        t.height = image.height;
        t.transparent = image.has_transparency();
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (o.smooth) {
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        std::uint32_t id = next_texture++;
        textures[id] = t;
        return TextureId{id};
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() {
    if (impl_) impl_->window.make_current();
}

std::unique_ptr<Renderer> Renderer::create(Window& window, std::string* error,
                                           const RendererDef& def) {
    std::string why;
    window.make_current();
    if (epoxy_gl_version() < 33) {
        why = "renderer: OpenGL 3.3 is needed, the context offers " +
              std::to_string(epoxy_gl_version() / 10) + "." +
              std::to_string(epoxy_gl_version() % 10);
        if (error) *error = why;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(window);
    impl->def = def;
    if (!impl->build_programs(&why) || !impl->build_buffers(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    Picture white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    impl->white = impl->add_texture(white, {true, false});
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    Impl& im = *r->impl_;
    for (int s = 0; s < 5; ++s) {
        auto shape = static_cast<Primitive>(s);
        std::string ignored;
        MeshId id = r->create_mesh(make_primitive(shape), &ignored);
        im.primitives[static_cast<std::size_t>(s)] = id;
        im.builtin.push_back(id.value);
        if (shape == Primitive::Cube || shape == Primitive::Plane) continue;
        for (int d = 1; d < kPrimitiveDetails; ++d) {
            MeshId coarse = r->create_mesh(make_primitive(shape, d), &ignored);
            im.builtin.push_back(coarse.value);
            im.meshes[id.value].coarser[static_cast<std::size_t>(d - 1)] = &im.meshes[coarse.value];
        }
    }
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    return r;
}

MeshId Renderer::create_mesh(const MeshData& mesh, std::string* error) {
    std::string why = mesh.validate();
    if (!why.empty()) {
        if (error) *error = "renderer: " + why;
        return MeshId{};
    }
    MeshData computed;
    const MeshData* src = &mesh;
    if (mesh.normals.empty()) {
        computed = mesh;
        computed.compute_normals();
        src = &computed;
    }
    std::vector<float> v;
    v.reserve(src->positions.size() * 8);
    for (std::size_t i = 0; i < src->positions.size(); ++i) {
        Vec3 p = src->positions[i], n = src->normals[i];
        Vec2 uv = src->uvs.empty() ? Vec2{} : src->uvs[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh m;
    m.index_count = static_cast<GLsizei>(src->indices.size());
    Vec3 lo, hi;
    src->bounds(&lo, &hi);
    m.centre = (lo + hi) * 0.5f;
    for (Vec3 p : src->positions)
        m.radius = std::max(m.radius, distance(p, m.centre));
    m.double_sided = src->double_sided;
    m.flat = hi.x - lo.x <= 1e-6f || hi.y - lo.y <= 1e-6f || hi.z - lo.z <= 1e-6f;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(src->indices.size() * sizeof(std::uint32_t)),
                 src->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, impl_->instance_vbo);
    for (GLuint i = 3; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    set_instance_pointers(0);
    glBindVertexArray(0);
    std::uint32_t id = impl_->next_mesh++;
    m.id = id;
    if (src->positions.size() <= kMergeMaxVertices) {
        m.cpu_vertices = std::move(v);
        m.cpu_indices = src->indices;
    }
    impl_->meshes[id] = std::move(m);
    return MeshId{id};
}

MeshId Renderer::primitive(Primitive shape) const {
    return impl_->primitives[static_cast<std::size_t>(shape)];
}

void Renderer::destroy_mesh(MeshId mesh) {
    auto it = impl_->meshes.find(mesh.value);
    if (it == impl_->meshes.end()) return;
    const auto& builtin = impl_->builtin;
    if (std::find(builtin.begin(), builtin.end(), mesh.value) != builtin.end())
        return;  // the shared shapes live as long as the renderer
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    impl_->meshes.erase(it);
}

TextureId Renderer::load_texture(const std::string& path, std::string* error,
                                 const TextureOptions& options) {
    Picture image;
    if (!load_image(path, &image, error)) return impl_->white;
    return impl_->add_texture(image, options);
}

TextureId Renderer::create_texture(const Picture& image, const TextureOptions& options) {
    if (image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return impl_->white;
    return impl_->add_texture(image, options);
}

void Renderer::destroy_texture(TextureId texture) {
    if (texture == impl_->white) return;
    auto it = impl_->textures.find(texture.value);
    if (it == impl_->textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    impl_->textures.erase(it);
}

TextureId Renderer::white_texture() const {
    return impl_->white;
}

PixelSize Renderer::texture_size(TextureId texture) const {
    const GpuTexture* t = impl_->texture(texture);
    return t ? PixelSize{t->width, t->height} : PixelSize{};
}

void Renderer::release_font(const Font& font) {
    auto it = impl_->font_atlases.find(font.id());
    if (it == impl_->font_atlases.end()) return;
    glDeleteTextures(1, &it->second);
    impl_->font_atlases.erase(it);
}

void Renderer::set_shadow_map_size(int texels) {
    Impl& m = *impl_;
    m.shadows_on = texels > 0;
    if (!m.shadows_on) return;
    int size = std::clamp(texels, 256, 8192);
    if (size == m.def.shadow_map_size) return;
    m.def.shadow_map_size = size;
    m.size_shadow_maps();
}

int Renderer::shadow_map_size() const {
    return impl_->shadows_on ? impl_->def.shadow_map_size : 0;
}

void Renderer::begin_frame(Color clear) {
    impl_->stats = {};
    impl_->frame_size = impl_->window.drawable_size();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, impl_->frame_size.width, impl_->frame_size.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw_scene(const SceneFrame& frame) {
    impl_->draw_scene(frame);
}
void Renderer::draw_ui(const UiDrawList& list) {
    impl_->draw_ui(list);
}
void Renderer::draw_fade(Color color, float opacity) {
    impl_->draw_fade(color, opacity);
}

bool Renderer::read_pixels(Picture* out) const {
    PixelSize s = impl_->window.drawable_size();
    if (s.width <= 0 || s.height <= 0) return false;
    out->width = s.width;
    out->height = s.height;
    out->pixels.resize(static_cast<std::size_t>(s.width) * s.height * 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, out->pixels.data());
    // GL's rows run bottom to top; images run top to bottom.
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    for (int y = 0; y < s.height / 2; ++y)
        std::swap_ranges(
            out->pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
            out->pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
            out->pixels.begin() + static_cast<std::ptrdiff_t>((s.height - 1 - y) * row));
    for (std::size_t i = 3; i < out->pixels.size(); i += 4)
        out->pixels[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool Renderer::save_screenshot(const std::string& path, std::string* error) const {
    Picture image;
    if (!read_pixels(&image)) {
        if (error) *error = "screenshot " + path + ": cannot read the frame back";
        return false;
    }
    std::string why;
    if (!write_png(path, image, &why)) {
        if (error) *error = "screenshot " + why;
        return false;
    }
    return true;
}

void Renderer::finish() const {
    glFinish();
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

std::string Renderer::device_info() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

}  // namespace bw
