/*
 * Owns the SDL window and its OpenGL 3.3 core context, and translates SDL's events into the
 * engine's own. Window::create opens both through try_open and can fall back to SDL's offscreen
 * driver when no display is usable. The handles live in Impl, whose destructor also cleans up
 * after an attempt that failed halfway. poll_events drains SDL's queue, converts mouse positions
 * to drawable pixels and drops events the engine has no use for. Key names are kept in a table
 * indexed by Key, which serves lookups in both directions.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace bw {

namespace {

// Indexed by the value of Key, so the order must match the enumeration exactly. The size comes
// from Key::Count: one name too many does not compile, but a missing one leaves an empty name at
// the end and may shift the others.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "unknown",  "a",         "b",     "c",          "d",           "e",         "f",
    "g",        "h",         "i",     "j",          "k",           "l",         "m",
    "n",        "o",         "p",     "q",          "r",           "s",         "t",
    "u",        "v",         "w",     "x",          "y",           "z",         "0",
    "1",        "2",         "3",     "4",          "5",           "6",         "7",
    "8",        "9",         "space", "enter",      "escape",      "backspace", "tab",
    "delete",   "insert",    "home",  "end",        "page up",     "page down", "left",
    "right",    "up",        "down",  "left shift", "right shift", "left ctrl", "right ctrl",
    "left alt", "right alt", "-",     "=",          ",",           ".",         "/",
    ";",        "'",         "[",     "]",          "\\",          "`",         "f1",
    "f2",       "f3",        "f4",    "f5",         "f6",          "f7",        "f8",
    "f9",       "f10",       "f11",   "f12",        "back"};

// The three ranges rely on letters, digits and function keys being consecutive in Key as they are
// in SDL: SDLK_c is 2 after SDLK_a, so it becomes Key::A + 2. The other keys are matched one by
// one.
Key key_from_sdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        // The keypad's Enter is folded into the main one, so the two look the same from here on.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_SEMICOLON:
            return Key::Semicolon;
        case SDLK_QUOTE:
            return Key::Apostrophe;
        case SDLK_LEFTBRACKET:
            return Key::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return Key::RightBracket;
        case SDLK_BACKSLASH:
            return Key::Backslash;
        case SDLK_BACKQUOTE:
            return Key::Grave;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

MouseButton button_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            // Extra buttons, such as the side buttons of a mouse, still produce events but carry
            // None.
            return MouseButton::None;
    }
}

// A variable that is set but empty counts as no display, the same as one that is unset.
bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

}  // namespace

std::string_view key_name(Key key) {
    auto i = static_cast<std::size_t>(key);
    // A value past the end of the table yields "unknown" instead of reading outside it.
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

Key key_from_name(std::string_view name) {
    // Works on a lower-case copy, so case does not matter but spacing does: "Page Up" is found,
    // while "pageup" gives Unknown.
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Starts at 1 because entry 0 is the name for Unknown, which is also the result when nothing
    // matches.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == lower) return static_cast<Key>(i);
    return Key::Unknown;
}

// Holds everything that has to be released. Each field is set only once its step has succeeded, so
// destruction at any point undoes just what was done.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool video_started = false;
    bool controllers_started = false;

    ~Impl() {
        // Taken down in reverse order of creation: the context belongs to the window, and the
        // window needs the video system still running.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (controllers_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Converts window coordinates to drawable pixels (they differ on high-DPI screens).
    Vec2 to_pixels(float x, float y) const {
        // A window 800 wide with a drawable of 1600 gives a factor of 2, so x 100 becomes 200. A
        // size reported as 0 gives a factor of 1, which avoids dividing by zero.
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        return {x * sx, y * sy};
    }
};

namespace {

// One attempt with the video driver currently chosen; fills `impl` or returns the reason.
std::string try_open(const WindowDef& def, Window::Impl& impl) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot start the video system: ") + SDL_GetError();
    // Noted at once, so that every later return still leaves the destructor to stop the video
    // system.
    impl.video_started = true;
    // A game controller is optional: without the subsystem the keys and pointer still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) impl.controllers_started = true;
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

    // High-DPI support lets the drawable have more pixels than the window has units, which is why
    // positions pass through to_pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= def.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl.window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    // Returning early needs no cleanup here: whatever has been opened stays in impl and goes with
    // it.
    if (!impl.window) return std::string("cannot open a window: ") + SDL_GetError();
    impl.context = SDL_GL_CreateContext(impl.window);
    if (!impl.context)
        return std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    if (SDL_GL_MakeCurrent(impl.window, impl.context) != 0)
        return std::string("cannot make the OpenGL context current: ") + SDL_GetError();
    // The result is ignored, so a driver that refuses the swap interval does not keep the window
    // from opening.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    return {};
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::create(const WindowDef& def, std::string* error) {
    // With no display and no explicit choice, the offscreen driver renders through EGL.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    bool chose_offscreen = false;
    if (!(forced && *forced) && !has_display()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        chose_offscreen = true;
    }
    auto impl = std::make_unique<Impl>();
    std::string why = try_open(def, *impl);
    // A second attempt makes sense only if the first used a real display by SDL's own choice. If
    // offscreen was already picked, it would just repeat the failure.
    if (!why.empty() && !(forced && *forced) && !chose_offscreen) {
        // The failed attempt has to be torn down first. SDL counts subsystem starts, so with video
        // still running the next start would keep the old driver and the hint would have no
        // effect.
        impl.reset();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        impl = std::make_unique<Impl>();
        std::string again = try_open(def, *impl);
        // If offscreen fails too, the reason from the first attempt is the one reported.
        if (again.empty()) why.clear();
    }
    if (!why.empty()) {
        if (error) *error = "window: " + why;
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Empties SDL's queue into a list in order of arrival. Within the switch, break leads to the push
// at the end of the loop, while continue goes on to the next SDL event and drops this one.
std::vector<Event> Window::poll_events() {
    std::vector<Event> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Event ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = EventType::Quit;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                ev.key = key_from_sdl(e.key.keysym.sym);
                ev.repeat = e.key.repeat != 0;
                // F11 is handled here, but its event is still queued, so the caller sees the key
                // as well. Ignoring repeats keeps a held key from flipping the mode back and
                // forth.
                if (ev.type == EventType::KeyDown && ev.key == Key::F11 && !ev.repeat)
                    toggle_fullscreen();
                break;
            case SDL_MOUSEMOTION:
                // SDL can make mouse events out of touches. Dropping them here and for the buttons
                // below keeps one finger from being reported as both a touch and a mouse.
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = EventType::MouseMove;
                ev.position = impl_->to_pixels(static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y));
                // A movement converts just like a position, because to_pixels only multiplies and
                // adds no offset.
                ev.delta = impl_->to_pixels(static_cast<float>(e.motion.xrel),
                                            static_cast<float>(e.motion.yrel));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
                ev.button = button_from_sdl(e.button.button);
                ev.position = impl_->to_pixels(static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                ev.type = EventType::MouseWheel;
                // Wheel movement is in scroll steps, not pixels, and may be fractional on smooth
                // devices.
                ev.delta = {e.wheel.preciseX, e.wheel.preciseY};
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN ? EventType::TouchDown
                          : e.type == SDL_FINGERUP ? EventType::TouchUp
                                                   : EventType::TouchMove;
                ev.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                // SDL gives touch positions as fractions of the window from 0 to 1, and they stay
                // so here, unlike mouse positions. feed_input multiplies them by the drawable
                // size.
                ev.position = {e.tfinger.x, e.tfinger.y};
                ev.delta = {e.tfinger.dx, e.tfinger.dy};
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Controllers are opened as they come; SDL closes them when they go.
                SDL_GameControllerOpen(e.cdevice.which);
                continue;
            case SDL_CONTROLLERAXISMOTION: {
                // Only the horizontal axis of the left stick is passed on, and the event does not
                // say which controller moved.
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) continue;
                constexpr float kDeadZone = 0.15f;
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                // SDL's range runs from -32768 to 32767, so a stick pushed fully left would come
                // out slightly below -1 without this.
                v = v > 1 ? 1 : (v < -1 ? -1 : v);
                ev.type = EventType::ControllerAxis;
                // A raw value of 4000 is about 0.12 and becomes 0, while 8000 is about 0.24 and
                // passes unchanged. The rest of the range is not stretched, so the axis steps from
                // 0 straight to about 0.15.
                ev.axis = std::fabs(v) < kDeadZone ? 0.0f : v;
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        ev.type = EventType::Resized;
                        // Asks for the drawable size because the SDL event carries window units,
                        // which can be smaller on high-DPI screens.
                        PixelSize s = drawable_size();
                        ev.width = s.width;
                        ev.height = s.height;
                        break;
                    }
                    // The system may have dropped the window's picture, or shows it anew.
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        ev.type = EventType::Exposed;
                        break;
                    default:
                        // Other window events, such as a move, are not queued.
                        continue;
                }
                break;
            default:
                continue;
        }
        out.push_back(ev);
    }
    return out;
}

void Window::present() {
    // Shows the back buffer; with vsync on, this call may wait for the display.
    SDL_GL_SwapWindow(impl_->window);
}

// Size in real pixels, the unit of the viewport and of the converted mouse positions.
PixelSize Window::drawable_size() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(impl_->window, &s.width, &s.height);
    return s;
}

// Size in window units, which equals drawable_size only where the display is not scaled.
PixelSize Window::window_size() const {
    PixelSize s;
    SDL_GetWindowSize(impl_->window, &s.width, &s.height);
    return s;
}

void Window::toggle_fullscreen() {
    set_fullscreen(!impl_->fullscreen);
}

bool Window::set_fullscreen(bool on) {
    // Asking for the current mode succeeds without touching the window.
    if (on == impl_->fullscreen) return true;
    // The desktop kind of fullscreen keeps the screen's resolution instead of switching it. The
    // flag changes only after SDL succeeds, so a failed switch leaves is_fullscreen correct.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    impl_->fullscreen = on;
    return true;
}

bool Window::is_fullscreen() const {
    return impl_->fullscreen;
}

void Window::set_title(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

// Acts on the current OpenGL context and returns false when the driver does not accept the
// interval.
bool Window::set_vsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

std::string Window::video_driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    return name ? name : "";
}

// A context is current for one thread at a time, so this is for the thread about to make OpenGL
// calls.
void Window::make_current() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

}  // namespace bw
