/*
 * Converts the assets and enums used by Image and Text to and from Values, lists the fields of
 * both components, and works out whether an image is visible and which lines a text has. The enum
 * codecs share read_name and use one name table each for both directions, so a written name reads
 * back as the same enumerator. A read that fails leaves its output untouched.
 */
#include "platform/ui/graphics.h"

#include "platform/core/resources.h"

namespace bw {

namespace {

/// Reads one of `names` (in enum order) into `out`.
template <class E, size_t N>
bool read_name(const Value& v, E& out, const char* const (&names)[N], const char* what,
               ReadContext& ctx) {
    if (v.is_string())
        for (size_t i = 0; i < N; ++i)
            if (v.as_string() == names[i]) {
                // The position in the table is the enumerator's value: "center" is entry 1 and so
                // becomes HorizontalAlign::center.
                out = static_cast<E>(i);
                return true;
            }
    return ctx.expected(what, v);
}

// These tables must follow the order of their enums. A new enumerator needs a name here, or write
// would index past the end.
const char* const kFillNames[] = {"none", "horizontal", "radial"};
const char* const kHNames[] = {"left", "center", "right"};
const char* const kVNames[] = {"top", "middle", "bottom"};

}  // namespace

bool Codec<UiAsset>::read(const Value& v, UiAsset& out, ReadContext& ctx) {
    if (v.is_null()) {
        out.path.clear();
        return true;
    }
    const Value* path = v.find("asset");
    // The size test refuses an object with extra keys beside "asset" instead of ignoring them.
    if (!v.is_object() || !path || !path->is_string() || v.size() != 1)
        return ctx.expected("an asset {\"asset\": PATH}", v);
    // The file check is skipped when the context has no resources or the path is empty. Extensions
    // are passed separately because the path carries none.
    if (ctx.resources && !path->as_string().empty() &&
        ctx.resources->find_file(path->as_string(), {".png", ".jpg", ".jpeg", ".ttf", ".otf"})
            .empty())
        return ctx.fail("no asset file \"" + path->as_string() +
                        "\" (.png, .jpg, .ttf or .otf) in the assets folder");
    out.path = path->as_string();
    return true;
}

Value Codec<UiAsset>::write(const UiAsset& a) {
    if (a.path.empty()) return Value();
    return Value(Value::Object{{"asset", Value(a.path)}});
}

bool Codec<FillMethod>::read(const Value& v, FillMethod& out, ReadContext& ctx) {
    return read_name(v, out, kFillNames, "\"none\", \"horizontal\" or \"radial\"", ctx);
}
Value Codec<FillMethod>::write(FillMethod m) {
    return Value(kFillNames[static_cast<int>(m)]);
}

bool Codec<HorizontalAlign>::read(const Value& v, HorizontalAlign& out, ReadContext& ctx) {
    return read_name(v, out, kHNames, "\"left\", \"center\" or \"right\"", ctx);
}
Value Codec<HorizontalAlign>::write(HorizontalAlign a) {
    return Value(kHNames[static_cast<int>(a)]);
}

bool Codec<VerticalAlign>::read(const Value& v, VerticalAlign& out, ReadContext& ctx) {
    return read_name(v, out, kVNames, "\"top\", \"middle\" or \"bottom\"", ctx);
}
Value Codec<VerticalAlign>::write(VerticalAlign a) {
    return Value(kVNames[static_cast<int>(a)]);
}

void Image::describe(Describe<Image>& d) {
    d.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget);
}

bool Image::shows_anything() const {
    // fillAmount counts only with a fill method: at 0 a plain image still shows, a radial one does
    // not.
    return color.a > 0 && (fillMethod == FillMethod::none || fillAmount > 0);
}

void Text::describe(Describe<Text>& d) {
    d.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("hAlign", &Text::hAlign)
        .field("vAlign", &Text::vAlign)
        .field("font", &Text::font)
        .field("raycastTarget", &Text::raycastTarget)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minFontSize", &Text::minFontSize);
}

// The views point into `text`, so they must not be used after it changes or the component is gone.
std::vector<std::string_view> Text::lines() const {
    std::vector<std::string_view> out;
    std::string_view rest = text;
    for (;;) {
        size_t nl = rest.find('\n');
        // With no newline left, nl is npos and substr takes the whole rest. "a\n" gives "a" and
        // then an empty line.
        out.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return out;
}

}  // namespace bw
