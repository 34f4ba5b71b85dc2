/*
 * Bakes a fixed set of glyphs from a TrueType font into one single-channel atlas, then measures,
 * wraps, fits and lays out UTF-8 text with them. Loading checks the bytes, opens them with
 * stb_truetype and packs the atlas once at bake_pixels; other sizes scale those glyphs. Measuring
 * and layout share the same line splitting, decoding and pen advance, so the quads match the
 * measured extent. fit() repeats wrap and measure at different sizes, and layout() then expects
 * text whose line breaks are already in place.
 */
#include "platform/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <unordered_map>

#include "platform/core/file_read.h"
#include "platform/core/printable.h"
#include "platform/render/truetype_check.h"

namespace bw {

namespace {

// Stands in for code points outside the atlas, so it must itself be baked; '?' is 63, inside the
// ASCII range below.
constexpr std::uint32_t kFallback = '?';
// Typographic marks baked beside Latin-1: dashes, quotes, bullet, ellipsis, euro.
constexpr int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                    0x201D, 0x2022, 0x2026, 0x20AC};

// Starts at 1, so an id of 0 means a font that has not finished loading. Being atomic, it gives
// distinct ids to fonts loaded on different threads.
std::atomic<std::uint64_t> g_next_font_id{1};

// Gives 95 ASCII, 96 Latin-1 and 9 extra code points, 200 in all, leaving out the control codes
// 127 to 159. The font check and the bake both use this list, so a glyph that is baked has also
// been checked.
std::vector<int> baked_codepoints() {
    std::vector<int> codepoints;
    for (int c = 32; c < 127; ++c)
        codepoints.push_back(c);
    for (int c = 160; c < 256; ++c)
        codepoints.push_back(c);
    codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
    return codepoints;
}

// Next code point of UTF-8 text; malformed bytes read as U+FFFD, one byte at a time.
std::uint32_t next_codepoint(std::string_view s, std::size_t& i) {
    // Through unsigned char, bytes from 0x80 up do not turn negative in the shifts and
    // comparisons.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the number of continuation bytes. For E2 82 AC, E2 >> 4 is
    // 14, so two follow; the lead leaves 2, then 2 << 6 | 0x02 = 0x82, and 0x82 << 6 | 0x2C =
    // 0x20AC, the euro sign.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end of the text, before any byte past it is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        // Steps over the lead byte alone, so a valid character that follows a broken sequence is
        // still decoded.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

// The font's data and its baked atlas. info keeps a pointer into ttf, so ttf must not be changed
// or resized once stbtt_InitFont has run.
struct Font::Impl {
    std::string path;
    std::uint64_t id = 0;
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    std::unique_ptr<TrueTypeKerning> kerning;
    float bake_pixels = 64;
    int ascent = 0, descent = 0, line_gap = 0;  // font units
    int atlas_w = 1024, atlas_h = 1024;
    std::vector<std::uint8_t> atlas;
    std::unordered_map<std::uint32_t, stbtt_packedchar> glyphs;

    // Pixels per font unit, where px is the height from ascent to descent. With ascent 1500 and
    // descent -500, 20 px gives 20 / 2000 = 0.01.
    float scale(float px) const { return stbtt_ScaleForPixelHeight(&info, px); }

    // The fallback is dereferenced without a test, so '?' must be in the map; from_bytes refuses a
    // font without it.
    const stbtt_packedchar& glyph(std::uint32_t cp) const {
        auto it = glyphs.find(cp);
        if (it == glyphs.end()) it = glyphs.find(kFallback);
        return it->second;
    }

    // Pen advance from `cp` to `next` (0 at the end of a line), in pixels at `px`.
    float advance(std::uint32_t cp, std::uint32_t next, float px) const {
        // xadvance is in pixels at the baked size: 32 baked at 64 px becomes 8 at 16 px. Kerning
        // is in font units instead, hence its different scale.
        float a = glyph(cp).xadvance * (px / bake_pixels);
        if (next && kerning->has_kerning()) {
            int k = kerning->advance(static_cast<int>(cp), static_cast<int>(next));
            a += static_cast<float>(k) * scale(px);
        }
        return a;
    }

    // Decodes one code point ahead through j, leaving i on the next character, so that each pair
    // can be kerned. The line must hold no newline, as it would be measured as a glyph.
    float line_width(std::string_view line, float px) const {
        float w = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            std::uint32_t cp = next_codepoint(line, i);
            std::size_t j = i;
            std::uint32_t nx = j < line.size() ? next_codepoint(line, j) : 0;
            w += advance(cp, nx, px);
        }
        return w;
    }

    // Packs every listed code point into the atlas, doubling both sides after each failure: 1024,
    // 2048, then 4096, after which it gives up. glyphs is filled only once all of them fit.
    bool bake(std::string* error) {
        std::vector<int> codepoints = baked_codepoints();
        std::vector<stbtt_packedchar> packed(codepoints.size());
        stbtt_pack_range range{};
        range.font_size = bake_pixels;
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();

        // Grow the atlas until everything fits (64 px Latin-1 fits in 1024 x 1024).
        for (;;) {
            // Sized before packing starts, because the pack context holds a pointer to these
            // pixels until stbtt_PackEnd.
            atlas.assign(static_cast<std::size_t>(atlas_w) * atlas_h, 0);
            stbtt_pack_context pc;
            // Stride 0 means tightly packed rows; the padding of 2 pixels keeps filtered sampling
            // from picking up a neighbouring glyph.
            if (!stbtt_PackBegin(&pc, atlas.data(), atlas_w, atlas_h, 0, 2, nullptr)) break;
            int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
            stbtt_PackEnd(&pc);
            if (ok) {
                // packed follows the order of codepoints, so the same index pairs a code point
                // with its glyph.
                for (std::size_t k = 0; k < codepoints.size(); ++k)
                    glyphs[static_cast<std::uint32_t>(codepoints[k])] = packed[k];
                return true;
            }
            if (atlas_w >= 4096) break;
            atlas_w *= 2;
            atlas_h *= 2;
        }
        if (error) *error = "font " + path + ": cannot bake the glyph atlas";
        return false;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error, float bake_pixels) {
    std::vector<std::uint8_t> bytes;
    std::string e;
    if (!read_file(path, file_limits::kFont, bytes, e)) {
        if (error) *error = "font " + e;
        return nullptr;
    }
    return from_bytes(std::move(bytes), path, error, bake_pixels);
}

// Builds a font in a fixed order: check the bytes, open them, read the metrics, bake, then give
// out an id. A failure at any step returns null and drops the partly built Impl. The font takes
// over bytes, while path serves as its name in messages.
std::unique_ptr<Font> Font::from_bytes(std::vector<std::uint8_t> bytes, const std::string& path,
                                       std::string* error, float bake_pixels) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    // Bounds the glyph size, and with it the atlas space the bake needs.
    impl->bake_pixels = std::clamp(bake_pixels, 8.0f, 256.0f);
    impl->ttf = std::move(bytes);
    // stb_truetype trusts the file: it is checked first.
    const std::string problem = check_truetype(impl->ttf, baked_codepoints());
    if (!problem.empty()) {
        if (error)
            *error = "font " + printable(path) + ": not a usable TrueType font (" + problem + ")";
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) {
        if (error) *error = "font " + printable(path) + ": not a TrueType font";
        return nullptr;
    }
    impl->kerning = std::make_unique<TrueTypeKerning>(impl->ttf);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->line_gap);
    if (!impl->bake(error)) return nullptr;
    if (!impl->glyphs.count(kFallback)) {
        if (error) *error = "font " + path + ": has no '?' glyph";
        return nullptr;
    }
    impl->id = g_next_font_id++;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

float Font::line_height(float px) const {
    // descent is negative in font units, so subtracting it adds the part below the baseline. With
    // 1500, -500 and a gap of 200, a scale of 0.01 gives 22 px from one baseline to the next.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->line_gap) * impl_->scale(px);
}

float Font::ascent(float px) const {
    return static_cast<float>(impl_->ascent) * impl_->scale(px);
}

// Takes the widest line and the height of all lines. Empty text still counts as one line, with
// width 0 and the height of a glyph.
Vec2 Font::measure(std::string_view text, float px) const {
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        widest = std::max(widest, impl_->line_width(line, px));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The line gap lies only between lines, so the last line adds just its ascent and descent.
    // With a glyph height of 20 and a line height of 22, three lines take 2 × 22 + 20 = 64.
    float glyph_height = static_cast<float>(impl_->ascent - impl_->descent) * impl_->scale(px);
    return {widest, static_cast<float>(lines - 1) * line_height(px) + glyph_height};
}

// Breaks lines at spaces so that they fit width, keeping the newlines already in the text. A
// single word wider than width is not split: it stays on a line of its own and sticks out, which
// fit() then sees in the measured extent.
std::string Font::wrap(std::string_view text, float px, float width) const {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        // Spaces at the end of a line draw nothing; they neither count nor stay.
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        // A line that already fits keeps its inner spaces as written; in one that is broken up,
        // runs of spaces shrink to one.
        if (impl_->line_width(line, px) <= width) {
            out += line;
        } else {
            // Greedy: as many words on each line as fit.
            std::string current;
            std::size_t i = 0;
            while (i < line.size()) {
                while (i < line.size() && line[i] == ' ')
                    ++i;
                std::size_t j = line.find(' ', i);
                if (j == std::string_view::npos) j = line.size();
                if (j == i) break;
                std::string_view word = line.substr(i, j - i);
                i = j;
                // The first word is taken without measuring, so each output line holds at least
                // one word and the loop moves on.
                if (current.empty()) {
                    current = word;
                    continue;
                }
                std::string candidate = current + ' ' + std::string(word);
                // Measures the whole candidate again, so the space and the kerning around it count
                // towards the width.
                if (impl_->line_width(candidate, px) <= width) {
                    current = std::move(candidate);
                } else {
                    out += current;
                    out += '\n';
                    current = word;
                }
            }
            out += current;
        }
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// Finds a size between min_size and px at which the text fits the box, trying px first. The result
// carries the text as wrapped at that size, since the line breaks change with it.
TextFit Font::fit(std::string_view text, Vec2 box, float px, float min_size,
                  bool wrap_lines) const {
    // A little slack for the rounding of sizes and boxes to pixels.
    constexpr float kSlack = 0.5f;
    auto at = [&](float size) {
        TextFit f;
        f.size = size;
        f.text = wrap_lines ? wrap(text, size, box.x) : std::string(text);
        // measure() would give empty text the height of one line; here it takes no room and so
        // fits a box of zero size.
        f.extent = text.empty() ? Vec2{} : measure(f.text, size);
        f.fits = f.extent.x <= box.x + kSlack && f.extent.y <= box.y + kSlack;
        return f;
    };
    TextFit best = at(px);
    // A min_size that is zero, negative or not below px turns shrinking off, and the text is
    // returned at px with fits telling whether it overflows.
    if (best.fits || !(min_size > 0) || min_size >= px) return best;
    TextFit low = at(min_size);
    // When even the smallest size overflows, it is returned with fits false.
    if (!low.fits) return low;
    // The fit is monotonic enough in the size for a bisection: keep the largest size known to
    // fit, and stop within a tenth of a pixel.
    float lo = min_size, hi = px;
    best = std::move(low);
    // lo always fits and hi does not, and best holds the result for lo. Between 10 and 20 px,
    // seven halvings bring the gap to about 0.08.
    while (hi - lo > 0.1f) {
        float mid = (lo + hi) * 0.5f;
        TextFit f = at(mid);
        if (f.fits) {
            lo = mid;
            best = std::move(f);
        } else {
            hi = mid;
        }
    }
    return best;
}

// Appends one quad for each visible glyph to out, keeping what is already there. It neither wraps
// nor clips: text larger than the box runs past its edges.
void Font::layout(std::string_view text, const Rect& box, float px, HAlign h, VAlign v,
                  std::vector<GlyphQuad>* out) const {
    if (px <= 0 || text.empty()) return;
    const Impl& f = *impl_;
    Vec2 size = measure(text, px);
    float top = box.y;
    if (v == VAlign::Middle) top = box.y + (box.height - size.y) * 0.5f;
    if (v == VAlign::Bottom) top = box.bottom() - size.y;
    // Offsets in the atlas are in baked pixels; k brings them to px. iw and ih turn atlas pixels
    // into 0..1 texture coordinates.
    const float k = px / f.bake_pixels;
    const float iw = 1.0f / static_cast<float>(f.atlas_w),
                ih = 1.0f / static_cast<float>(f.atlas_h);
    // Glyph offsets are measured from the baseline, so the first one lies an ascent below the top
    // of the text.
    float baseline = top + ascent(px);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        float w = f.line_width(line, px);
        // Each line is aligned by its own width, not by that of the widest line.
        float x = box.x;
        if (h == HAlign::Center) x = box.x + (box.width - w) * 0.5f;
        if (h == HAlign::Right) x = box.right() - w;
        std::size_t i = 0;
        while (i < line.size()) {
            std::uint32_t cp = next_codepoint(line, i);
            std::size_t j = i;
            std::uint32_t nx = j < line.size() ? next_codepoint(line, j) : 0;
            const stbtt_packedchar& g = f.glyph(cp);
            // A glyph with no pixels, such as the space, gets no quad, but the pen still advances
            // past it below.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                // y grows downwards, so a glyph that rises above the baseline has a negative yoff.
                q.rect = {x + g.xoff * k, baseline + g.yoff * k, (g.xoff2 - g.xoff) * k,
                          (g.yoff2 - g.yoff) * k};
                q.uv0 = {g.x0 * iw, g.y0 * ih};
                q.uv1 = {g.x1 * iw, g.y1 * ih};
                out->push_back(q);
            }
            // The same advance as in line_width, kerning included, so the pen ends at x + w.
            x += f.advance(cp, nx, px);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        baseline += line_height(px);
    }
}

int Font::atlas_width() const {
    return impl_->atlas_w;
}
int Font::atlas_height() const {
    return impl_->atlas_h;
}
// One byte per pixel, in rows of atlas_width() without gaps. The font owns the memory, so the
// pointer is good only while the font lives.
const std::uint8_t* Font::atlas_pixels() const {
    return impl_->atlas.data();
}
std::uint64_t Font::id() const {
    return impl_->id;
}
const std::string& Font::path() const {
    return impl_->path;
}

}  // namespace bw
