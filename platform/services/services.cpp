#include "platform/services/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>

extern char** environ;

namespace bw {

Services& Services::of(Engine& engine) {
    if (Services* s = engine.find<Services>()) return *s;
    return engine.add(std::make_unique<Services>(engine));
}

// Does not wait for openers still running. A failure found here still reaches the link failure
// sink, so whatever that sink uses must outlive this object.
Services::~Services() {
    reap_openers();
}

void Services::record(std::string_view service, std::string call) {
    debug_log().info(std::string(service) + ": " + call);
    // The counter copies the call text, so it must come before the line that moves it.
    ++counts_[{std::string(service), call}];
    calls_.push_back({std::string(service), std::move(call)});
    // Only the list is trimmed: after 1001 calls it holds the last 1000, while the counters still
    // cover them all.
    if (calls_.size() > kRecentCalls) calls_.pop_front();
}

int Services::count(std::string_view service, std::string_view call) const {
    const auto it = counts_.find(std::pair<std::string, std::string>(service, call));
    return it == counts_.end() ? 0 : it->second;
}

void Services::ads_initialize(bool consent) {
    ads_initialized_ = true;
    ads_consent_ = consent;
    record("ads", std::string("initialize ") + (consent ? "true" : "false"));
}

void Services::ads_add_test_device(std::string_view id) {
    record("ads", "test-device " + std::string(id));
}

void Services::ads_show_interstitial(int placement) {
    record("ads", "interstitial " + std::to_string(placement));
    interstitial_placement_ = placement;
    // A headless run keeps the placement but leaves the timer alone. Another call in window mode
    // restarts the full 1.5 seconds.
    if (!engine_.headless()) interstitial_left_ = 1.5f;
}

void Services::ads_show_banner(int banner) {
    record("ads", "banner-show " + std::to_string(banner));
    banner_visible_ = true;
}

void Services::ads_hide_banner() {
    record("ads", "banner-hide");
    banner_visible_ = false;
}

void Services::ads_subscribe_native(std::function<void()>, std::function<void()>) {
    // The local service never has a native advertisement to offer.
    record("ads", "native-subscribe");
}

void Services::analytics_initialize() {
    record("analytics", "initialize");
}

void Services::analytics_event(std::string_view name) {
    record("analytics", "event " + std::string(name));
    if (sink_) sink_(name);
}

bool is_openable_link(std::string_view url) {
    std::string_view rest;
    if (url.substr(0, 7) == "http://")
        rest = url.substr(7);
    else if (url.substr(0, 8) == "https://")
        rest = url.substr(8);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // The cast matters because iscntrl() is undefined for negative char values.
    for (char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    return true;
}

void Services::open_link(std::string_view url) {
    record("links", "open " + std::string(url));
    if (!is_openable_link(url)) {
        debug_log().warning("link refused (only http and https open): " + std::string(url));
        if (open_links_) link_failed(url);
        return;
    }
    if (!open_links_) return;
    // No shell: the opener gets the address as one argument.
    std::string arg(url);
    // argv needs writable strings, so the program name and the address are local copies that
    // outlive the spawn call.
    std::string program = opener_;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        debug_log().warning("cannot start " + opener_ + " to open " + arg);
        link_failed(url);
        return;
    }
    // The opener usually hands the address to a browser and ends at once; it is reaped in a
    // later frame, so no ended process is left behind.
    openers_.push_back({pid, std::move(arg)});
    reap_openers();
}

std::vector<pid_t> Services::running_openers() const {
    std::vector<pid_t> pids;
    for (const Opener& o : openers_)
        pids.push_back(o.pid);
    return pids;
}

std::string Services::link_failure_text(std::string_view url) {
    return "Could not open " + std::string(url) + " (no web browser found)";
}

void Services::link_failed(std::string_view url) {
    if (link_failure_) link_failure_(link_failure_text(url));
}

void Services::reap_openers() {
    // Failures are reported after the erase, because a sink that calls open_link() would change
    // openers_ during the loop.
    std::vector<std::string> failed;
    std::erase_if(openers_, [&failed](const Opener& o) {
        int status = 0;
        const pid_t done = waitpid(o.pid, &status, WNOHANG);
        if (done == o.pid) {
            // xdg-open ends with a non-zero status when no browser or handler can take it.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(o.url);
            return true;
        }
        // A result of 0 means still running and keeps the entry; ECHILD means there is no such
        // child left to wait for, so the entry goes.
        return done < 0 && errno == ECHILD;
    });
    for (const std::string& url : failed) {
        debug_log().warning("no program could open " + url);
        link_failed(url);
    }
}

void Services::quit() {
    record("app", "quit");
    engine_.request_quit();
}

void Services::end_frame(float real_dt) {
    if (!openers_.empty()) reap_openers();
    // Clamped at zero: 0.01 s left and a 0.016 s frame give 0.
    if (interstitial_left_ > 0) interstitial_left_ = std::max(0.0f, interstitial_left_ - real_dt);
}

}  // namespace bw
