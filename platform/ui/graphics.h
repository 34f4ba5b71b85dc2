// UI graphics: the Image (a tinted sprite or plain box, optionally partly filled) and the
// Text of a UI object. They hold what the renderer draws in the object's box; the box
// itself comes from the UI layout (UI::rect_of).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace bw {

/// An asset named by its path under the assets folder, without extension
/// ({"asset": "sprites/wheel"} in scene files; empty for none).
struct UiAsset {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const UiAsset&) const = default;
};

template <>
struct Codec<UiAsset> {
    /// Fails when the file is missing (.png, .jpg, .ttf or .otf under the assets folder).
    static bool read(const Value& v, UiAsset& out, ReadContext& ctx);
    static Value write(const UiAsset& a);
};

/// How much of an Image is drawn: all of it, its left `fillAmount`, or a sector of
/// `fillAmount` of a turn clockwise from the top of its centre.
enum class FillMethod { none, horizontal, radial };

template <>
struct Codec<FillMethod> {
    static bool read(const Value& v, FillMethod& out, ReadContext& ctx);
    static Value write(FillMethod m);
};

class Image : public Component {
public:
    UiAsset sprite;                ///< none: a plain box of `color`
    Color color = Color::white();  ///< tint multiplied with the sprite
    float fillAmount = 1;          ///< 0..1, used unless fillMethod is none
    FillMethod fillMethod = FillMethod::none;
    bool raycastTarget = true;  ///< takes the pointer (and blocks what is behind it)

    static void describe(Describe<Image>& d);
    /// Draws something: alpha above 0 and, when filled, some of it filled.
    bool shows_anything() const;
};

enum class HorizontalAlign { left, center, right };
enum class VerticalAlign { top, middle, bottom };

template <>
struct Codec<HorizontalAlign> {
    static bool read(const Value& v, HorizontalAlign& out, ReadContext& ctx);
    static Value write(HorizontalAlign a);
};
template <>
struct Codec<VerticalAlign> {
    static bool read(const Value& v, VerticalAlign& out, ReadContext& ctx);
    static Value write(VerticalAlign a);
};

/// A text in its object's box: "\n" breaks lines, and with `wrap` a line wider than the box
/// breaks between words too (a word wider than the box stands alone on its line). With
/// `bestFit` the text is drawn at the largest size from `fontSize` down to `minFontSize` at
/// which its lines fit the box (at `minFontSize` when none does). The block of lines is
/// aligned in the box by hAlign and vAlign.
class Text : public Component {
public:
    std::string text;     ///< "\n" breaks lines
    float fontSize = 14;  ///< em height in reference pixels (the largest size with bestFit)
    Color color{0.2f, 0.2f, 0.2f, 1};
    HorizontalAlign hAlign = HorizontalAlign::left;
    VerticalAlign vAlign = VerticalAlign::top;
    UiAsset font;                ///< none: the renderer's default font
    bool raycastTarget = false;  ///< labels let the pointer through unless asked
    bool wrap = true;            ///< break lines between words to keep within the box
    bool bestFit = false;        ///< shrink down to minFontSize until the text fits its box
    float minFontSize = 10;      ///< reference pixels; used with bestFit

    static void describe(Describe<Text>& d);
    /// The lines of `text`, split at "\n" (an empty text is one empty line).
    std::vector<std::string_view> lines() const;
};

}  // namespace bw
