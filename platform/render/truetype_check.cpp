/*
 * Tests a font's bytes by making stb_truetype's reads in advance through a bounds-checked reader,
 * and looks up the kerning between two characters with that same reader. check_truetype goes from
 * the table directory to the character map and line metrics, then follows each distinct glyph of
 * the requested characters through its metrics, box and outline, and returns the first complaint
 * or an empty string. A failed read yields 0 and sets a flag that stays set, so values that were
 * read count only once bad() has been asked, and loops driven by font data ask it on each pass.
 * TrueTypeKerning finds the table offsets once, in its constructor, and its lookups start from
 * those.
 */
#include "platform/render/truetype_check.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bw {

namespace {

// Reads big-endian values at offsets from the start of the font. A read that would leave the
// font's bytes gives 0 and marks the reader bad. The checks below make the reads stb_truetype
// makes, at the same offsets and in the same order, so the first read it would make outside
// the font is the first one that marks the reader.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t u8(std::int64_t at) const { return inside(at, 1) ? data_[index(at)] : 0; }
    // Joins two bytes with the high one first: 0x01 0x02 gives 258. The range test covers both
    // bytes, so a value that straddles the end of the font is refused whole.
    std::uint16_t u16(std::int64_t at) const {
        if (!inside(at, 2)) return 0;
        return static_cast<std::uint16_t>(data_[index(at)] << 8 | data_[index(at) + 1]);
    }
    std::int16_t s16(std::int64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    // The bytes are widened to unsigned before the shift, because a byte of 128 or more moved up
    // by 24 would not fit a signed int.
    std::uint32_t u32(std::int64_t at) const {
        if (!inside(at, 4)) return 0;
        const std::size_t i = index(at);
        return static_cast<std::uint32_t>(data_[i]) << 24 |
               static_cast<std::uint32_t>(data_[i + 1]) << 16 |
               static_cast<std::uint32_t>(data_[i + 2]) << 8 | data_[i + 3];
    }
    // Stops at the first byte that differs, so the bytes after a mismatch are not read and cannot
    // mark the reader bad. The name must have at least four characters.
    bool tag(std::int64_t at, const char* name) const {
        for (int k = 0; k < 4; ++k)
            if (u8(at + k) != static_cast<std::uint8_t>(name[k])) return false;
        return true;
    }
    bool bad() const { return bad_; }

private:
    // Offsets are 64-bit, so sums of 32-bit values from the font do not wrap before they are
    // tested. In a font of 100 bytes a two-byte read at 98 passes and one at 99 fails.
    bool inside(std::int64_t at, std::int64_t n) const {
        if (at < 0 || at + n > static_cast<std::int64_t>(data_.size())) {
            bad_ = true;
            return false;
        }
        return true;
    }
    static std::size_t index(std::int64_t at) { return static_cast<std::size_t>(at); }

    std::span<const std::uint8_t> data_;
    // Mutable so that the const read methods can set it. Nothing clears it: a new attempt needs a
    // new Reader.
    mutable bool bad_ = false;
};

// The first table of that tag in the directory, as stb_truetype finds it (0 when absent).
std::uint32_t find_table(const Reader& r, const char* tag) {
    const std::int32_t num_tables = r.u16(4);
    for (std::int32_t i = 0; i < num_tables && !r.bad(); ++i) {
        // The directory begins after a 12-byte header and has 16 bytes per table: tag, checksum,
        // offset, length. The offset is therefore at +8, and it is returned without a range check.
        const std::int64_t loc = 12 + 16 * static_cast<std::int64_t>(i);
        if (r.tag(loc, tag)) return r.u32(loc + 8);
    }
    return 0;
}

// The offsets stb_truetype keeps in its font info: ints, as there.
struct Tables {
    int cmap = 0, loca = 0, head = 0, glyf = 0, hhea = 0, hmtx = 0, kern = 0, gpos = 0;
    int num_glyphs = 0;
    int index_map = 0;
    int index_to_loc_format = 0;
};

constexpr std::size_t kMaxFontBytes = 64u << 20;

// Offsets from 0x80000000 up turn negative. check_truetype refuses a negative offset for the
// tables it needs, and TrueTypeKerning takes one as having no such table.
int as_int(std::uint32_t v) {
    return static_cast<int>(v);  // two's complement, as the C code's conversion
}

// The start-up reads of stb_truetype; false when it would refuse the font or one read left it.
bool read_tables(const Reader& r, Tables& t, std::string* reason) {
    auto fail = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    const std::uint32_t cmap = find_table(r, "cmap");
    t.cmap = as_int(cmap);
    t.loca = as_int(find_table(r, "loca"));
    t.head = as_int(find_table(r, "head"));
    t.glyf = as_int(find_table(r, "glyf"));
    t.hhea = as_int(find_table(r, "hhea"));
    t.hmtx = as_int(find_table(r, "hmtx"));
    t.kern = as_int(find_table(r, "kern"));
    t.gpos = as_int(find_table(r, "GPOS"));
    // Asked before the tests for missing tables, since a directory that is cut short also gives 0
    // for a table and would be reported as lacking it.
    if (r.bad()) return fail("the table directory is cut short");
    if (!cmap || !t.head || !t.hhea || !t.hmtx) return fail("a required table is missing");
    if (!t.glyf) return fail("it has no TrueType outlines (glyf table)");
    if (!t.loca) return fail("it has no glyph locations (loca table)");
    const std::uint32_t maxp = find_table(r, "maxp");
    // Without a maxp table the glyph count is taken as 65535, the largest a 16-bit count can hold.
    t.num_glyphs = maxp ? r.u16(static_cast<std::int64_t>(maxp) + 4) : 0xffff;
    const std::int32_t num_tables = r.u16(static_cast<std::int64_t>(cmap) + 2);
    t.index_map = 0;
    // There is no break: when several records qualify, the last one wins. The sum of table and
    // record offset is made in 32 unsigned bits, so it can wrap, and a result of 0 counts as
    // having no map.
    for (std::int32_t i = 0; i < num_tables && !r.bad(); ++i) {
        const std::int64_t record = static_cast<std::int64_t>(cmap) + 4 + 8 * std::int64_t{i};
        const std::uint16_t platform = r.u16(record);
        if (platform == 3) {  // Microsoft: Unicode BMP or full
            const std::uint16_t encoding = r.u16(record + 2);
            if (encoding == 1 || encoding == 10) t.index_map = as_int(cmap + r.u32(record + 4));
        } else if (platform == 0) {  // Unicode
            t.index_map = as_int(cmap + r.u32(record + 4));
        }
    }
    if (r.bad()) return fail("the character map is cut short");
    if (t.index_map == 0) return fail("it has no Unicode character map");
    // 0 means 16-bit glyph locations and 1 means 32-bit ones; glyph_offset treats higher values as
    // no outline.
    t.index_to_loc_format = r.u16(static_cast<std::int64_t>(t.head) + 50);
    if (r.bad()) return fail("the head table is cut short");
    return true;
}

// stb_truetype asserts on character map formats it does not know.
bool known_map_format(std::uint16_t format) {
    return format == 0 || format == 4 || format == 6 || format == 12 || format == 13;
}

// The glyph of a character, read as stb_truetype reads it.
std::int64_t find_glyph(const Reader& r, const Tables& t, int codepoint) {
    const auto index_map = static_cast<std::uint32_t>(t.index_map);
    const std::int64_t base = index_map;
    const std::uint16_t format = r.u16(base);
    if (format == 0) {
        // The length includes the 6-byte header: a length of 262 covers characters 0 to 255.
        const std::int32_t bytes = r.u16(base + 2);
        if (codepoint < bytes - 6) return r.u8(base + 6 + codepoint);
        return 0;
    }
    if (format == 6) {
        const std::uint32_t first = r.u16(base + 6);
        const std::uint32_t count = r.u16(base + 8);
        const auto cp = static_cast<std::uint32_t>(codepoint);
        // One dense array: with first 32 and count 95, character 65 is entry 33 and is read at
        // base + 76.
        if (cp >= first && cp < first + count) return r.u16(base + 10 + (cp - first) * 2);
        return 0;
    }
    if (format == 4) {
        const std::uint16_t segcount = r.u16(base + 6) >> 1;
        std::uint16_t search_range = r.u16(base + 8) >> 1;
        std::uint16_t entry_selector = r.u16(base + 10);
        const std::uint16_t range_shift = r.u16(base + 12) >> 1;
        const std::uint32_t end_count = index_map + 14;
        std::uint32_t search = end_count;
        if (codepoint > 0xffff) return 0;
        if (codepoint >= r.u16(std::int64_t{search} + range_shift * 2)) search += range_shift * 2;
        search -= 2;
        // Finds the first segment whose end is not below the character, by halving steps taken
        // from the font itself. With ends 64, 90, 122, 65535, a search range of 4, a selector of 2
        // and a range shift of 0, character 97 passes 90 in the first step and not 122 in the
        // second, which leaves item 2. The search starts one entry early, and the step after the
        // loop makes up for it.
        while (entry_selector && !r.bad()) {
            search_range >>= 1;
            const std::uint16_t end = r.u16(std::int64_t{search} + search_range * 2);
            if (codepoint > end) search += search_range * 2;
            --entry_selector;
        }
        search += 2;
        const auto item = static_cast<std::uint16_t>((search - end_count) >> 1);
        // Four parallel arrays of segcount entries follow: ends, then two bytes of padding,
        // starts, deltas and range offsets. That is where the multiples of segcount and the extra
        // 2 come from.
        const std::uint16_t start = r.u16(base + 14 + segcount * 2 + 2 + 2 * item);
        const std::uint16_t last = r.u16(std::int64_t{end_count} + 2 * item);
        if (codepoint < start || codepoint > last) return 0;
        const std::uint16_t offset = r.u16(base + 14 + segcount * 6 + 2 + 2 * item);
        // With no range offset the glyph is the character plus a signed delta, modulo 65536: 97
        // with delta -29 gives glyph 68.
        if (offset == 0)
            return static_cast<std::uint16_t>(codepoint +
                                              r.s16(base + 14 + segcount * 4 + 2 + 2 * item));
        // The range offset counts from the place of its own entry in the array, so that entry's
        // position is added back in.
        return r.u16(std::int64_t{offset} + (codepoint - start) * 2 + base + 14 + segcount * 6 + 2 +
                     2 * item);
    }
    if (format == 12 || format == 13) {
        const std::uint32_t ngroups = r.u32(base + 12);
        std::int32_t low = 0;
        // A group count of 0x80000000 or more becomes negative, so the search does not run and the
        // result is 0.
        auto high = static_cast<std::int32_t>(ngroups);
        while (low < high && !r.bad()) {
            const std::int32_t mid = low + ((high - low) >> 1);
            const std::int64_t group = base + 16 + std::int64_t{mid} * 12;
            const std::uint32_t start_char = r.u32(group);
            const std::uint32_t end_char = r.u32(group + 4);
            const auto cp = static_cast<std::uint32_t>(codepoint);
            if (cp < start_char) {
                high = mid;
            } else if (cp > end_char) {
                low = mid + 1;
            } else {
                const std::uint32_t start_glyph = r.u32(group + 8);
                // Returned as an int by the C code: a value past INT_MAX reads as negative.
                if (format == 12) return as_int(start_glyph + cp - start_char);
                return as_int(start_glyph);
            }
        }
        return 0;
    }
    return 0;
}

// Offset of a glyph's outline (-1 for none), as stb_truetype computes it.
int glyph_offset(const Reader& r, const Tables& t, int glyph) {
    if (glyph >= t.num_glyphs) return -1;
    if (t.index_to_loc_format >= 2) return -1;
    int g1 = 0, g2 = 0;
    if (t.index_to_loc_format == 0) {
        const std::int64_t at = std::int64_t{t.loca} + std::int64_t{glyph} * 2;
        // The short form stores half the offset. With glyf at 5000, entries 100 and 130 give 5200
        // and 5260, so the outline starts at 5200.
        g1 = t.glyf + r.u16(at) * 2;
        g2 = t.glyf + r.u16(at + 2) * 2;
    } else {
        const std::int64_t at = std::int64_t{t.loca} + std::int64_t{glyph} * 4;
        g1 = as_int(static_cast<std::uint32_t>(t.glyf) + r.u32(at));
        g2 = as_int(static_cast<std::uint32_t>(t.glyf) + r.u32(at + 4));
    }
    // A glyph ends where the next one starts, so two equal offsets mean it has no outline, as for
    // a space.
    return g1 == g2 ? -1 : g1;
}

// Walks glyph outlines the way stb_truetype builds their shapes, and bounds what it costs and
// where the points of composite glyphs land (it stores them as 16-bit ints).
class OutlineCheck {
public:
    OutlineCheck(const Reader& r, const Tables& t) : r_(r), t_(t) {}

    // Vertices stb_truetype makes for the glyph (components included), or -1 with reason_ set.
    std::int64_t shape(int glyph, int depth) {
        // A finished glyph is not walked again, but its cost is added wherever it is used. If each
        // glyph in a chain used the one below it twice, the cost would double per level while the
        // work stayed one walk per glyph.
        if (auto it = done_.find(glyph); it != done_.end()) return it->second.cost;
        if (depth > kMaxDepth) return refuse("its composite glyphs nest too deep").cost;
        // visiting_ holds the glyphs on the current path from the top glyph down. Meeting one of
        // them again is a loop, whereas a part used twice side by side has left the set and is
        // found in done_.
        if (!visiting_.insert(glyph).second)
            return refuse("a composite glyph contains itself").cost;
        Outline outline = walk(glyph, depth);
        visiting_.erase(glyph);
        if (outline.cost < 0) return -1;
        if (outline.cost > kMaxVertices) return refuse("a glyph outline is too large").cost;
        const std::int64_t cost = outline.cost;
        done_[glyph] = outline;
        return cost;
    }
    const std::string& reason() const { return reason_; }

private:
    static constexpr int kMaxDepth = 32;
    static constexpr std::int64_t kMaxVertices = 1 << 20;

    struct Outline {
        // Starts at 1, so even a part without an outline counts towards kMaxVertices. A negative
        // cost marks failure.
        std::int64_t cost = 1;
        bool has_points = false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of every point and control point
        void add(double x, double y) {
            if (!has_points) {
                x0 = x1 = x;
                y0 = y1 = y;
                has_points = true;
            }
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    };

    // Keeps the first reason, so the cause found deepest in a composite survives while the outer
    // levels fail in turn.
    Outline refuse(const char* why) {
        if (reason_.empty()) reason_ = why;
        Outline failed;
        failed.cost = -1;
        return failed;
    }

    Outline walk(int glyph, int depth) {
        const int g = glyph_offset(r_, t_, glyph);
        if (r_.bad()) return refuse("the glyph locations are cut short");
        if (g < 0) return {};
        const std::int16_t contours = r_.s16(g);
        if (contours > 0) return simple(g, contours);
        if (contours < 0) return composite(g, depth);
        // A failed read of the contour count gives 0 and so ends up here; without this test it
        // would pass for an empty glyph.
        if (r_.bad()) return refuse("a glyph outline is cut short");
        return {};
    }

    Outline simple(std::int64_t g, std::int16_t contours) {
        const std::int64_t end_points = g + 10;
        // After the 10-byte glyph header come the contour end points, the instruction length, the
        // instructions, the flags, all x values and all y values. The last end point plus one is
        // the number of points, so n is at most 65536.
        const std::int32_t instructions = r_.u16(g + 10 + contours * 2);
        std::int64_t points = g + 10 + contours * 2 + 2 + instructions;
        const std::int32_t n = 1 + r_.u16(end_points + contours * 2 - 2);
        std::vector<std::uint8_t> flag_of(static_cast<std::size_t>(n));
        std::uint8_t flags = 0, repeat = 0;
        for (std::int32_t i = 0; i < n && !r_.bad(); ++i) {
            if (repeat == 0) {
                flags = r_.u8(points++);
                // Bit 8 means that the next byte says how many more points share this flag: 9
                // followed by 3 covers four points.
                if (flags & 8) repeat = r_.u8(points++);
            } else {
                --repeat;
            }
            flag_of[static_cast<std::size_t>(i)] = flags;
        }
        // Coordinates as stored: each a 16-bit int, so every point of the shape is one too.
        std::vector<std::int16_t> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t short_bit = axis == 0 ? 2 : 4, same_bit = axis == 0 ? 16 : 32;
            std::vector<std::int16_t>& out = axis == 0 ? x : y;
            std::int32_t at = 0;
            for (std::int32_t i = 0; i < n && !r_.bad(); ++i) {
                const std::uint8_t f = flag_of[static_cast<std::size_t>(i)];
                // Coordinates are steps from the previous point. A short step is one byte and
                // same_bit gives its sign, so 5 with the bit clear moves by -5. For a long step a
                // set same_bit means no movement and no stored bytes; otherwise a signed 16-bit
                // step follows.
                if (f & short_bit) {
                    const std::int32_t d = r_.u8(points++);
                    at += (f & same_bit) ? d : -d;
                } else if (!(f & same_bit)) {
                    at += static_cast<std::int16_t>(r_.u8(points) * 256 + r_.u8(points + 1));
                    points += 2;
                }
                out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(at);
            }
        }
        if (r_.bad()) return refuse("a glyph outline is cut short");
        // A contour that starts on an off-curve point looks at the point after it: the last
        // point may not start one.
        std::int32_t next_move = 0, j = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            if (next_move != i) continue;
            if (!(flag_of[static_cast<std::size_t>(i)] & 1)) {
                if (i + 1 >= n) return refuse("a glyph contour ends where it starts");
                if (flag_of[static_cast<std::size_t>(i) + 1] & 1) ++i;
            }
            // The next contour starts one past this one's end point: ends 3 and 7 give starts 0, 4
            // and 8, and 8 is past the last of eight points.
            next_move = 1 + r_.u16(end_points + j * 2);
            ++j;
        }
        if (r_.bad()) return refuse("a glyph outline is cut short");
        Outline outline;
        // Room for the points plus two extra vertices per contour: four points in one contour cost
        // 6.
        outline.cost = n + 2 * std::int64_t{contours};
        for (std::size_t i = 0; i < x.size(); ++i)
            outline.add(x[i], y[i]);
        return outline;
    }

    Outline composite(std::int64_t g, int depth) {
        std::int64_t at = g + 10;
        Outline outline;
        // Each pass moves at least 6 bytes on, so a font that keeps setting the flag for a further
        // part finally reads past its end and is refused.
        for (bool more = true; more;) {
            const auto flags = static_cast<std::uint16_t>(r_.s16(at));
            const auto component = static_cast<std::uint16_t>(r_.s16(at + 2));
            at += 4;
            if (!(flags & 2)) return refuse("a composite glyph places a part by points");
            // The part's transform, read as stb_truetype reads it.
            double m[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                m[4] = r_.s16(at);
                m[5] = r_.s16(at + 2);
                at += 4;
            } else {
                m[4] = static_cast<std::int8_t>(r_.u8(at));
                m[5] = static_cast<std::int8_t>(r_.u8(at + 1));
                at += 2;
            }
            // At most one of these forms is stored: one scale, separate x and y scales, or a full
            // 2x2 matrix. Values are fixed point with 14 fraction bits, so 8192 means 0.5. Without
            // any of them the matrix stays the identity.
            if (flags & (1 << 3)) {
                m[0] = m[3] = r_.s16(at) / 16384.0;
                at += 2;
            } else if (flags & (1 << 6)) {
                m[0] = r_.s16(at) / 16384.0;
                m[3] = r_.s16(at + 2) / 16384.0;
                at += 4;
            } else if (flags & (1 << 7)) {
                for (int k = 0; k < 4; ++k)
                    m[k] = r_.s16(at + 2 * k) / 16384.0;
                at += 8;
            }
            if (r_.bad()) return refuse("a composite glyph is cut short");
            // The nested call has already recorded why it failed, and the empty text leaves that
            // reason in place.
            if (shape(component, depth + 1) < 0) return refuse("");
            // A successful shape() call has stored the entry, and nothing is added to done_ while
            // this reference is in use.
            const Outline& part = done_[component];
            outline.cost += part.cost;
            if (outline.cost > kMaxVertices) return refuse("a glyph outline is too large");
            if (part.has_points) {
                // The length of each matrix row multiplies the whole sum, offset included. With
                // scale 0.5 and offset 10, x = 100 becomes 0.5 * (50 + 10) = 30.
                const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
                const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
                // The mapping is affine, so the four corners of the part's box bound every point
                // inside it, and the points need not be kept.
                for (double px : {part.x0, part.x1}) {
                    for (double py : {part.y0, part.y1}) {
                        const double tx = sx * (m[0] * px + m[2] * py + m[4]);
                        const double ty = sy * (m[1] * px + m[3] * py + m[5]);
                        // Stored as 16-bit ints: a point beyond their range is undefined.
                        if (!(std::fabs(tx) < 32767) || !(std::fabs(ty) < 32767))
                            return refuse("a composite glyph places a part out of range");
                        outline.add(tx, ty);
                    }
                }
            }
            more = (flags & (1 << 5)) != 0;
        }
        return outline;
    }

    const Reader& r_;
    const Tables& t_;
    std::unordered_map<int, Outline> done_;
    std::unordered_set<int> visiting_;
    std::string reason_;
};

}  // namespace

// Covers only the glyphs of the characters passed in, with the parts they are made of. A font
// accepted for one set of characters must be checked again before others are baked from it.
std::string check_truetype(std::span<const std::uint8_t> font, std::span<const int> codepoints) {
    if (font.size() < 12) return "the file is too short";
    // Offsets then stay far from INT_MAX, where the C code's int sums would overflow.
    if (font.size() > kMaxFontBytes) return "the file is too large";
    Reader r(font);
    // OpenType fonts with the OTTO tag pass this test, but read_tables refuses them when they have
    // no glyf table.
    const bool single_font =
        r.u32(0) == 0x00010000 || r.tag(0, "true") || r.tag(0, "typ1") || r.tag(0, "OTTO");
    if (!single_font) return "not a TrueType font (or a font collection, which is not supported)";
    Tables t;
    std::string reason;
    if (!read_tables(r, t, &reason)) return reason;
    for (int table : {t.cmap, t.loca, t.head, t.glyf, t.hhea, t.hmtx})
        if (table < 0 || static_cast<std::size_t>(table) >= font.size())
            return "a table lies outside the file";
    // A failed read gives 0, which is itself a known format, so the reader's flag must be tested
    // as well.
    if (!known_map_format(r.u16(static_cast<std::uint32_t>(t.index_map))) || r.bad())
        return "its character map has a format that is not supported";
    if (t.index_to_loc_format >= 2) return "its glyph locations have an unknown format";
    // Metrics: the pixel scale divides by ascent - descent.
    const int ascent = r.s16(std::int64_t{t.hhea} + 4);
    const int descent = r.s16(std::int64_t{t.hhea} + 6);
    // The value is dropped; the read is made only so that the reader is marked if it leaves the
    // font.
    r.s16(std::int64_t{t.hhea} + 8);
    const std::uint16_t long_metrics = r.u16(std::int64_t{t.hhea} + 34);
    if (r.bad()) return "the hhea table is cut short";
    // Descent is normally negative, so the difference is the full height: 1900 and -500 give 2400
    // font units.
    if (ascent - descent < 16) return "its ascent and descent leave no room for a line";

    OutlineCheck outlines(r, t);
    std::unordered_set<int> seen;
    for (int codepoint : codepoints) {
        const std::int64_t glyph = find_glyph(r, t, codepoint);
        if (r.bad()) return "the character map is cut short";
        if (glyph < 0 || glyph >= t.num_glyphs)
            return "a character maps to a glyph it does not have";
        const int g = static_cast<int>(glyph);
        // Several characters often share a glyph, above all glyph 0 for those the font lacks, and
        // it needs checking only once.
        if (!seen.insert(g).second) continue;
        // Horizontal metrics, as read for each baked glyph.
        if (g < long_metrics) {
            r.s16(std::int64_t{t.hmtx} + 4 * std::int64_t{g});
            r.s16(std::int64_t{t.hmtx} + 4 * std::int64_t{g} + 2);
        } else {
            // Only the first long_metrics glyphs have a 4-byte record; later ones share the last
            // advance and have a 2-byte bearing of their own. With 3 records, glyph 5 takes its
            // advance at hmtx + 8 and its bearing at hmtx + 16.
            r.s16(std::int64_t{t.hmtx} + 4 * (std::int64_t{long_metrics} - 1));
            r.s16(std::int64_t{t.hmtx} + 4 * std::int64_t{long_metrics} +
                  2 * (std::int64_t{g} - long_metrics));
        }
        if (r.bad()) return "the hmtx table is cut short";
        // The bounding box: the atlas packer loops past its end on a negative width or height.
        const int at = glyph_offset(r, t, g);
        if (at >= 0) {
            const int x0 = r.s16(std::int64_t{at} + 2), y0 = r.s16(std::int64_t{at} + 4);
            const int x1 = r.s16(std::int64_t{at} + 6), y1 = r.s16(std::int64_t{at} + 8);
            if (r.bad()) return "a glyph outline is cut short";
            if (x1 < x0 || y1 < y0) return "a glyph's bounding box is inverted";
        }
        if (outlines.shape(g, 0) < 0) return outlines.reason();
    }
    return {};
}

namespace {

// Returns the glyph's position in a coverage table, or -1 when it is not covered. Format 1 is a
// sorted list of glyphs; format 2 is sorted ranges that each carry the position of their first
// glyph, so a range 40 to 50 that starts at 7 gives glyph 43 position 10. A count of 0 makes h -1
// and skips the search.
std::int32_t coverage_index(const Reader& r, std::int64_t table, int glyph) {
    const std::uint16_t format = r.u16(table);
    if (format == 1) {
        const std::uint16_t count = r.u16(table + 2);
        std::int32_t l = 0, h = count - 1;
        while (l <= h && !r.bad()) {
            const std::int32_t m = (l + h) >> 1;
            const int id = r.u16(table + 4 + 2 * std::int64_t{m});
            if (glyph < id)
                h = m - 1;
            else if (glyph > id)
                l = m + 1;
            else
                return m;
        }
    } else if (format == 2) {
        const std::uint16_t count = r.u16(table + 2);
        std::int32_t l = 0, h = count - 1;
        while (l <= h && !r.bad()) {
            const std::int32_t m = (l + h) >> 1;
            const std::int64_t range = table + 4 + 6 * std::int64_t{m};
            const int start = r.u16(range), end = r.u16(range + 2);
            if (glyph < start)
                h = m - 1;
            else if (glyph > end)
                l = m + 1;
            else
                return r.u16(range + 4) + glyph - start;
        }
    }
    return -1;
}

// A glyph that is not listed belongs to class 0, which is a real row or column of the kerning
// matrix. Only an unknown table format gives -1, and gpos_advance turns that into no kerning.
std::int32_t glyph_class(const Reader& r, std::int64_t table, int glyph) {
    const std::uint16_t format = r.u16(table);
    if (format == 1) {
        const int start = r.u16(table + 2), count = r.u16(table + 4);
        if (glyph >= start && glyph < start + count)
            return r.u16(table + 6 + 2 * std::int64_t{glyph - start});
        return 0;
    }
    if (format == 2) {
        const std::uint16_t count = r.u16(table + 2);
        std::int32_t l = 0, h = count - 1;
        while (l <= h && !r.bad()) {
            const std::int32_t m = (l + h) >> 1;
            const std::int64_t range = table + 4 + 6 * std::int64_t{m};
            const int start = r.u16(range), end = r.u16(range + 2);
            if (glyph < start)
                h = m - 1;
            else if (glyph > end)
                l = m + 1;
            else
                return r.u16(range + 4);
        }
        return 0;
    }
    return -1;
}

// Returns the change to the first glyph's advance in font units, or 0. Only version 1.0 tables are
// read, and in them only pair adjustment lookups. A format 1 subtable that covers glyph1 but lacks
// the pair lets the search go on to the next subtable, while a format 2 subtable that covers it
// settles the answer.
int gpos_advance(const Reader& r, std::int64_t gpos, int glyph1, int glyph2) {
    if (r.u16(gpos) != 1 || r.u16(gpos + 2) != 0) return 0;
    const std::int64_t lookup_list = gpos + r.u16(gpos + 8);
    const std::uint16_t lookups = r.u16(lookup_list);
    for (int i = 0; i < lookups && !r.bad(); ++i) {
        const std::int64_t lookup = lookup_list + r.u16(lookup_list + 2 + 2 * std::int64_t{i});
        const std::uint16_t type = r.u16(lookup);
        const std::uint16_t subtables = r.u16(lookup + 4);
        if (type != 2) continue;  // pair adjustment
        for (int s = 0; s < subtables && !r.bad(); ++s) {
            const std::int64_t table = lookup + r.u16(lookup + 6 + 2 * std::int64_t{s});
            const std::uint16_t format = r.u16(table);
            const std::int32_t covered = coverage_index(r, table + r.u16(table + 2), glyph1);
            if (covered == -1) continue;
            const std::uint16_t value1 = r.u16(table + 4), value2 = r.u16(table + 6);
            if (format == 1) {
                // Value format 4 is a lone horizontal advance, and 0 means nothing is stored for
                // the second glyph. The fixed 4-byte pair records below rely on this, so other
                // layouts give no kerning.
                if (value1 != 4 || value2 != 0) return 0;
                const std::uint16_t pair_sets = r.u16(table + 8);
                if (covered >= pair_sets) return 0;
                const std::int64_t pairs = table + r.u16(table + 10 + 2 * std::int64_t{covered});
                const std::uint16_t count = r.u16(pairs);
                std::int32_t l = 0, h = count - 1;
                while (l <= h && !r.bad()) {
                    const std::int32_t m = (l + h) >> 1;
                    const std::int64_t pair = pairs + 2 + 4 * std::int64_t{m};
                    const int second = r.u16(pair);
                    if (glyph2 < second)
                        h = m - 1;
                    else if (glyph2 > second)
                        l = m + 1;
                    else
                        return r.s16(pair + 2);
                }
            } else if (format == 2) {
                if (value1 != 4 || value2 != 0) return 0;
                const std::int32_t class1 = glyph_class(r, table + r.u16(table + 8), glyph1);
                const std::int32_t class2 = glyph_class(r, table + r.u16(table + 10), glyph2);
                const std::uint16_t class1_count = r.u16(table + 12);
                const std::uint16_t class2_count = r.u16(table + 14);
                if (class1 < 0 || class1 >= class1_count) return 0;
                if (class2 < 0 || class2 >= class2_count) return 0;
                // The matrix has one row per first class, with class2_count values of two bytes
                // each. Class 2 and class 3 with five columns are read at table + 16 + 20 + 6.
                return r.s16(table + 16 + 2 * (std::int64_t{class1} * class2_count) +
                             2 * std::int64_t{class2});
            } else {
                return 0;
            }
        }
    }
    return 0;
}

int kern_advance(const Reader& r, std::int64_t kern, int glyph1, int glyph2) {
    if (r.u16(kern + 2) < 1) return 0;   // number of tables
    if (r.u16(kern + 8) != 1) return 0;  // the first must be horizontal, format 0
    std::int32_t l = 0, h = r.u16(kern + 10) - 1;
    // Puts both glyphs into one number that sorts by the left glyph and then the right, as the
    // table's pairs do: 36 and 57 give 2359353. Each record is 6 bytes, the pair and then its
    // signed value at +4.
    const std::uint32_t needle =
        static_cast<std::uint32_t>(glyph1) << 16 | static_cast<std::uint32_t>(glyph2);
    while (l <= h && !r.bad()) {
        const std::int32_t m = (l + h) >> 1;
        const std::uint32_t straw = r.u32(kern + 18 + 6 * std::int64_t{m});
        if (needle < straw)
            h = m - 1;
        else if (needle > straw)
            l = m + 1;
        else
            return r.s16(kern + 22 + 6 * std::int64_t{m});
    }
    return 0;
}

}  // namespace

// Reports nothing: when the start-up reads fail, it returns before any offset is stored. It does
// not look at outlines or metrics, so it does not take the place of check_truetype.
TrueTypeKerning::TrueTypeKerning(std::span<const std::uint8_t> font) : font_(font) {
    Reader r(font);
    Tables t;
    if (font.size() < 12 || !read_tables(r, t, nullptr)) return;
    if (!known_map_format(r.u16(static_cast<std::uint32_t>(t.index_map))) || r.bad()) return;
    index_map_ = static_cast<std::uint32_t>(t.index_map);
    // As stb_truetype: GPOS when the font has one, else the kern table. An offset past INT_MAX
    // would be negative there: no kerning.
    gpos_ = t.gpos > 0 ? static_cast<std::uint32_t>(t.gpos) : 0;
    kern_ = t.kern > 0 ? static_cast<std::uint32_t>(t.kern) : 0;
}

// Each call makes its own Reader, so a failed read for one character does not spoil later lookups.
// A failure or a value above 16 bits gives glyph 0; the kerning tables hold only 16-bit glyph
// numbers.
int TrueTypeKerning::glyph(int codepoint) const {
    if (index_map_ == 0) return 0;
    Reader r(font_);
    Tables t;
    t.index_map = static_cast<int>(index_map_);
    const std::int64_t g = find_glyph(r, t, codepoint);
    if (r.bad() || g < 0 || g > 0xffff) return 0;
    return static_cast<int>(g);
}

// The order matters: codepoint1 is the left character. The result is in unscaled font units. When
// the font has a GPOS table, the kern table is not tried, even if GPOS has nothing for the pair.
int TrueTypeKerning::advance(int codepoint1, int codepoint2) const {
    if (!has_kerning()) return 0;
    const int g1 = glyph(codepoint1), g2 = glyph(codepoint2);
    Reader r(font_);
    const int a = gpos_ != 0 ? gpos_advance(r, gpos_, g1, g2) : kern_advance(r, kern_, g1, g2);
    return r.bad() ? 0 : a;
}

}  // namespace bw
