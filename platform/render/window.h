// The desktop window with its OpenGL 3.3 core context, and the raw input events it receives.
//
// One Window owns the video subsystem and the GL context that the Renderer draws with. It
// works on a desktop, under Xvfb, and with no display at all (the offscreen video driver, chosen
// by itself when no display is set). F11 toggles full screen inside poll_events().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bw {

struct WindowDef {
    std::string title = "Bridgeworks";
    int width = 1280;  ///< window width in screen units
    int height = 720;  ///< window height in screen units
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  ///< no visible window (tests, screenshots)
};

/// Keys by their meaning on the user's layout.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Semicolon,
    Apostrophe,
    LeftBracket,
    RightBracket,
    Backslash,
    Grave,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Back,  ///< the system "back" key (Android back, browser back)
    Count
};

/// Lower-case name of a key ("a", "7", "space", "left", "f11", "back"); "unknown" for Unknown.
std::string_view key_name(Key key);
/// Key of a name as key_name() writes it (case-insensitive); Key::Unknown when there is none.
Key key_from_name(std::string_view name);

enum class EventType : std::uint8_t {
    Quit,
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    Resized,
    ControllerAxis,  ///< a game controller's left stick moved sideways
    Exposed,         ///< the window's picture must be drawn again (shown, exposed, restored)
};

enum class MouseButton : std::uint8_t { None, Left, Middle, Right };

/// One raw input or window event. Which fields matter depends on `type`.
struct Event {
    EventType type = EventType::Quit;
    Key key = Key::Unknown;                  ///< KeyDown, KeyUp
    bool repeat = false;                     ///< KeyDown from auto-repeat
    MouseButton button = MouseButton::None;  ///< MouseDown, MouseUp
    /// Mouse: drawable pixels from the top-left corner. Touch: 0..1 from the top-left corner.
    Vec2 position;
    /// MouseMove, TouchMove: motion in the units of `position`. MouseWheel: scroll steps.
    Vec2 delta;
    std::int64_t finger = 0;  ///< touch finger id
    int width = 0;            ///< Resized: new drawable size in pixels
    int height = 0;
    float axis = 0;  ///< ControllerAxis: -1 (left) .. 1 (right), dead zone removed
};

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

class Window {
public:
    /// Opens a window with a current GL 3.3 core context; nullptr and a one-line `error` when
    /// no window or context can be made.
    static std::unique_ptr<Window> create(const WindowDef& def, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Events since the last call, oldest first. F11 toggles full screen and is reported too.
    std::vector<Event> poll_events();
    /// Shows the frame drawn since the last present.
    void present();

    /// Size of the GL drawable in pixels (may differ from the window size on high-DPI screens).
    PixelSize drawable_size() const;
    /// Size of the window in screen units.
    PixelSize window_size() const;

    void toggle_fullscreen();
    /// Full screen on or off; false when the video driver refused (the state stays).
    bool set_fullscreen(bool on);
    bool is_fullscreen() const;
    void set_title(const std::string& title);
    /// Sets vsync on or off; false when the driver refused.
    bool set_vsync(bool on);

    /// Name of the video driver in use ("x11", "wayland", "offscreen", ...).
    std::string video_driver() const;
    /// Makes this window's GL context current on the calling thread.
    void make_current();

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
