// Small components whose only job is advertising or analytics.
//
// ShowHideBanner              on a pop-up: hides the banner while the pop-up is open.
// NativeRectangleAdManager    one for the whole run; knows whether a native ad is available.
// CrossPromotionEnableDisable runs its authored calls when enabled and when disabled.
// VarnAnalyticsManager        one for the whole run; its reporting operations send nothing.
// Add_MainMenu                the older main menu: plays its music, shows the banner, and
//                             opens the more-apps and store pages.
#pragma once

#include <string>
#include <vector>

#include "platform/core/singleton.h"

namespace bw {

class ShowHideBanner : public Component {
public:
    static void describe(Describe<ShowHideBanner>&) {}

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
};

class NativeRectangleAdManager : public Component {
public:
    static NativeRectangleAdManager* Instance() { return instance_.get(); }
    bool isNativeAdAvailable() const { return available_; }

    static void describe(Describe<NativeRectangleAdManager>& d);

protected:
    void awake() override;
    void on_enable() override;

private:
    void on_loaded() { available_ = true; }
    void on_failed() { available_ = false; }
    bool available_ = false;
    static inline Ref<NativeRectangleAdManager> instance_;
};

class CrossPromotionEnableDisable : public Component {
public:
    std::vector<Binding> onEnableEvents;
    std::vector<Binding> onDisableEvents;
    static void describe(Describe<CrossPromotionEnableDisable>& d);

protected:
    void on_enable() override;
    void on_disable() override;
};

class Add_MainMenu : public Component {
public:
    std::string moreAppsLink = "https://bridgeworks.example/more-games";
    std::string rateUsLink = "https://bridgeworks.example/store";

    /// Opens moreAppsLink.
    void MoreAppslink();
    /// Opens rateUsLink (the game's store page).
    void RateUslink();

    static void describe(Describe<Add_MainMenu>& d);

protected:
    /// Plays the AudioSource of its object (the menu music), then shows banner 0.
    void on_start() override;
};

class VarnAnalyticsManager : public SceneSingletonPersistent<VarnAnalyticsManager> {
public:
    void reportTimeAsRobot(float) {}
    void reportTimeAsPlane(float) {}
    void ReportGeneralEvent(std::string) {}
    void ratePopUpShown() {}
    void ratePopLaterClicked() {}
    void ratePopRateUsClicked() {}
    void healthFinishedReviveShown() {}
    void reviveUsedFromPop() {}
    void reviveUsedFromFail() {}
    bool is_analytics_ready() const { return isAnalyticsReady; }

    static void describe(Describe<VarnAnalyticsManager>& d);

protected:
    void awake() override;

private:
    bool isAnalyticsReady = false;
};

}  // namespace bw
