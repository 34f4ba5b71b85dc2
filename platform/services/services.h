// Services: local stand-ins for the advertising, analytics and link services, plus
// quitting. Every call is kept in a call log, one line per call, in these words:
//   ads        initialize true|false, test-device ID, interstitial N, banner-show N,
//              banner-hide, native-subscribe
//   analytics  initialize, event NAME
//   links      open URL
//   app        quit
// In window mode the renderer shows a marked test overlay for an interstitial and a
// marked strip for the banner; links open with the desktop's opener, whose processes are
// reaped as they end.
//
// The log stays bounded however long the game runs: count() keeps an exact count of every
// distinct call since the start (the game makes a small fixed set of distinct calls), and
// calls() holds the latest kRecentCalls calls in order.
#pragma once

#include <sys/types.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace bw {

struct ServiceCall {
    std::string service;  // "ads", "analytics", "links", "app"
    std::string call;     // "interstitial 6"
};

class Services : public Subsystem {
public:
    static constexpr std::size_t kRecentCalls = 1000;

    explicit Services(Engine& engine) : engine_(engine) {}
    ~Services() override;

    /// The engine's services; added when the engine has none.
    static Services& of(Engine& engine);

    // Advertising.
    void ads_initialize(bool consent);
    void ads_add_test_device(std::string_view id);
    void ads_show_interstitial(int placement);
    void ads_show_banner(int banner);
    void ads_hide_banner();
    /// Subscribes to native-ad availability; the local service reports none available.
    void ads_subscribe_native(std::function<void()> loaded, std::function<void()> failed);
    bool ads_initialized() const { return ads_initialized_; }
    bool ads_consent() const { return ads_consent_; }
    bool banner_visible() const { return banner_visible_; }
    /// Height in pixels of the banner strip along the bottom of a screen `screen_height`
    /// pixels high (50 of every 480); the UI lays itself out above it while it is shown.
    static float banner_height(int screen_height) {
        return static_cast<float>(screen_height) * kBannerFraction;
    }
    static constexpr float kBannerFraction = 50.0f / 480.0f;
    /// Seconds the test interstitial overlay stays up (window mode); 0 when none.
    float interstitial_remaining() const { return interstitial_left_; }
    int interstitial_placement() const { return interstitial_placement_; }

    // Analytics.
    void analytics_initialize();
    void analytics_event(std::string_view name);
    /// Receives each analytics event (the save store keeps them in window mode).
    void set_event_sink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

    // Links and the application.
    /// Opens an http or https link with the desktop's opener (logged only when headless).
    /// Other schemes are refused and logged.
    void open_link(std::string_view url);
    void quit();

    /// When true (window mode), links really open in the desktop's browser.
    void set_open_links(bool on) { open_links_ = on; }
    /// The program links open with (found on PATH); "xdg-open" unless set.
    void set_link_opener(std::string program) { opener_ = std::move(program); }
    /// Opener processes started and not yet reaped.
    std::vector<pid_t> running_openers() const;
    /// Reaps the opener processes that have ended (also done every frame).
    void reap_openers();
    /// Receives one line for the player when a link does not open in window mode (the
    /// address is refused, the opener cannot start, or it ends with a failure: no browser).
    void set_link_failure_sink(std::function<void(std::string_view)> sink) {
        link_failure_ = std::move(sink);
    }
    /// The line a link that cannot open gives.
    static std::string link_failure_text(std::string_view url);

    /// The latest calls, oldest first.
    const std::deque<ServiceCall>& calls() const { return calls_; }
    /// How many calls of `service` equal `call` since the start (or clear_calls()).
    int count(std::string_view service, std::string_view call) const;
    void clear_calls() {
        calls_.clear();
        counts_.clear();
    }

    void end_frame(float real_dt) override;

private:
    void record(std::string_view service, std::string call);

    Engine& engine_;
    std::deque<ServiceCall> calls_;
    std::map<std::pair<std::string, std::string>, int, std::less<>> counts_;
    std::string opener_ = "xdg-open";
    struct Opener {
        pid_t pid;
        std::string url;
    };
    void link_failed(std::string_view url);
    std::vector<Opener> openers_;
    std::function<void(std::string_view)> sink_;
    std::function<void(std::string_view)> link_failure_;
    bool ads_initialized_ = false;
    bool ads_consent_ = false;
    bool banner_visible_ = false;
    float interstitial_left_ = 0;
    int interstitial_placement_ = 0;
    bool open_links_ = false;
};

/// True for an http:// or https:// address with a host and no control characters.
bool is_openable_link(std::string_view url);

}  // namespace bw
