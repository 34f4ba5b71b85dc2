/*
 * Tests the log and counts of service calls, and the opening of links in child processes.
 * open_link starts an opener, running_openers lists those not yet collected, and end_frame
 * collects the finished ones; so the tests call end_frame until the list is empty or ten seconds
 * have passed. The commands `true` and `false` take the place of a browser that opens and of one
 * that fails.
 */
#include "platform/services/services.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace bw {
namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { debug_log().set_echo(false); }
    Engine engine_{std::filesystem::temp_directory_path().string()};
    // Must be declared after engine_, from which it is built: members are constructed in this
    // order and destroyed in reverse.
    Services services_{engine_};
};

TEST_F(ServicesTest, CallCountsStayExactWhileTheLogIsBounded) {
    // Three calls a round make 9000 in all. Even rounds show interstitial 6 and odd ones 2, so
    // each gets 1500.
    for (int round = 0; round < 3000; ++round) {
        services_.ads_show_interstitial(round % 2 == 0 ? 6 : 2);
        services_.ads_show_banner(1);
        services_.analytics_event("Game Starts");
    }
    EXPECT_EQ(services_.calls().size(), Services::kRecentCalls);
    EXPECT_EQ(services_.calls().back().call, "event Game Starts");
    EXPECT_EQ(services_.count("ads", "interstitial 6"), 1500);
    EXPECT_EQ(services_.count("ads", "interstitial 2"), 1500);
    EXPECT_EQ(services_.count("ads", "banner-show 1"), 3000);
    EXPECT_EQ(services_.count("analytics", "event Game Starts"), 3000);
    // A count belongs to a service and a call together, so the banner's text under another service
    // gives zero.
    EXPECT_EQ(services_.count("analytics", "banner-show 1"), 0);
    services_.clear_calls();
    EXPECT_EQ(services_.count("ads", "banner-show 1"), 0);
    EXPECT_TRUE(services_.calls().empty());
}

bool is_gone(pid_t pid) {
    // A zombie still answers kill(pid, 0); a reaped process does not.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

TEST_F(ServicesTest, EveryLinkOpenerIsReapedSoNoneIsLeftAsAZombie) {
    services_.set_open_links(true);
    services_.set_link_opener("true");
    std::vector<pid_t> started;
    for (int i = 0; i < 20; ++i) {
        services_.open_link("https://example.com/" + std::to_string(i));
        // Read right after each link, as a collected opener drops out of the list. One that is
        // still running is listed again next time, so its pid is added once.
        for (pid_t pid : services_.running_openers())
            if (std::find(started.begin(), started.end(), pid) == started.end())
                started.push_back(pid);
    }
    ASSERT_GE(started.size(), 1u);
    // A limit on the steady clock turns an opener that never ends into a failed test instead of a
    // hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!services_.running_openers().empty() && std::chrono::steady_clock::now() < deadline) {
        services_.end_frame(0.016f);  // as every frame does
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(services_.running_openers().empty());
    for (pid_t pid : started)
        EXPECT_TRUE(is_gone(pid)) << pid;
    EXPECT_EQ(services_.count("links", "open https://example.com/3"), 1);
}

TEST_F(ServicesTest, ALinkThatCannotOpenSaysSoOnce) {
    std::vector<std::string> said;
    services_.set_link_failure_sink([&](std::string_view line) { said.emplace_back(line); });
    struct Case {
        const char* what;
        const char* opener;
        bool open_links;
        const char* url;
        bool fails;
    };
    // The headless case names an opener that would fail, so its silence shows that none was
    // started. The file address comes with one that would succeed, so its failure comes from the
    // address.
    const Case cases[] = {
        {"a browser took it", "true", true, "https://example.com/ok", false},
        {"the opener found no browser", "false", true, "https://example.com/a", true},
        {"no opener at all", "/no/such/opener", true, "https://example.com/b", true},
        {"an address that is not a web page", "true", true, "file:///etc/passwd", true},
        {"headless: links are only logged", "false", false, "https://example.com/c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        services_.set_open_links(c.open_links);
        services_.set_link_opener(c.opener);
        services_.open_link(c.url);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // When no opener was started the list is empty at once and the loop does not run, so the
        // failure must already have been told by open_link.
        while (!services_.running_openers().empty() &&
               std::chrono::steady_clock::now() < deadline) {
            services_.end_frame(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (c.fails) {
            // Comparing the whole vector also catches a failure that is told twice.
            EXPECT_EQ(said, std::vector<std::string>{Services::link_failure_text(c.url)});
        } else {
            EXPECT_TRUE(said.empty());
        }
    }
    EXPECT_NE(Services::link_failure_text("https://x.example").find("https://x.example"),
              std::string::npos);
}

TEST_F(ServicesTest, LinksThatAreNotWebAddressesStartNothing) {
    services_.set_open_links(true);
    services_.set_link_opener("true");
    // The last two have a web scheme but no usable address: one has nothing after it, the other
    // contains a space.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http://a b"})
        services_.open_link(url);
    EXPECT_TRUE(services_.running_openers().empty());
    // A refused link is still logged and counted.
    EXPECT_EQ(services_.count("links", "open file:///etc/passwd"), 1);
}

}  // namespace
}  // namespace bw
