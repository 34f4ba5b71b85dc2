/*
 * Connects scene components to the service calls for banners, native ads and links. The banner
 * follows component state: ShowHideBanner hides it while enabled and brings it back afterwards,
 * and Add_MainMenu shows it on start. The two managers settle on a single instance in different
 * ways, one in on_enable() through instance_, the other in awake() through claim_instance().
 */
#include "progress/ad_placements.h"

#include "platform/audio/audio_source.h"
#include "platform/services/services.h"

namespace bw {

void ShowHideBanner::on_enable() {
    Services::of(engine()).ads_hide_banner();
}
void ShowHideBanner::on_disable() {
    Services::of(engine()).ads_show_banner(0);
}
void ShowHideBanner::on_destroy() {
    // A pop-up destroyed while open was disabled first and already showed the banner.
    if (!is_active_and_enabled()) return;
    Services::of(engine()).ads_show_banner(0);
}

void NativeRectangleAdManager::describe(Describe<NativeRectangleAdManager>& d) {
    d.method("isNativeAdAvailable", &NativeRectangleAdManager::isNativeAdAvailable);
}

void NativeRectangleAdManager::awake() {
    // The callbacks hold a Ref instead of a bare `this`, since they may run after the component is
    // gone; they then do nothing.
    Ref<NativeRectangleAdManager> self(this);
    Services::of(engine()).ads_subscribe_native(
        [self] {
            if (self) self->on_loaded();
        },
        [self] {
            if (self) self->on_failed();
        });
}

void NativeRectangleAdManager::on_enable() {
    // The first one enabled stays. A later one removes only its own component, not its game
    // object, while the holder passes this test when it is enabled again.
    if (instance_ && instance_.get() != this) {
        world().destroy(this);
        return;
    }
    instance_ = Ref<NativeRectangleAdManager>(this);
    // Keeps the object of the chosen instance, and a duplicate never gets this far.
    world().mark_persistent(&game_object());
}

void CrossPromotionEnableDisable::describe(Describe<CrossPromotionEnableDisable>& d) {
    d.field("onEnableEvents", &CrossPromotionEnableDisable::onEnableEvents)
        .field("onDisableEvents", &CrossPromotionEnableDisable::onDisableEvents);
}

// Runs the bindings set up in the scene, so what happens on enabling is decided by data and not
// here.
void CrossPromotionEnableDisable::on_enable() {
    invoke_all(onEnableEvents);
}
void CrossPromotionEnableDisable::on_disable() {
    invoke_all(onDisableEvents);
}

void Add_MainMenu::describe(Describe<Add_MainMenu>& d) {
    d.field("moreAppsLink", &Add_MainMenu::moreAppsLink)
        .field("rateUsLink", &Add_MainMenu::rateUsLink)
        .method("MoreAppslink", &Add_MainMenu::MoreAppslink)
        .method("RateUslink", &Add_MainMenu::RateUslink);
}

void Add_MainMenu::on_start() {
    // The music is optional: an object without an AudioSource still shows the banner.
    if (AudioSource* music = game_object().get_component<AudioSource>()) music->Play();
    Services::of(engine()).ads_show_banner(0);
}

void Add_MainMenu::MoreAppslink() {
    Services::of(engine()).open_link(moreAppsLink);
}
void Add_MainMenu::RateUslink() {
    Services::of(engine()).open_link(rateUsLink);
}

void VarnAnalyticsManager::describe(Describe<VarnAnalyticsManager>& d) {
    d.method("ratePopUpShown", &VarnAnalyticsManager::ratePopUpShown)
        .method("ratePopLaterClicked", &VarnAnalyticsManager::ratePopLaterClicked)
        .method("ratePopRateUsClicked", &VarnAnalyticsManager::ratePopRateUsClicked)
        .method("healthFinishedReviveShown", &VarnAnalyticsManager::healthFinishedReviveShown)
        .method("reviveUsedFromPop", &VarnAnalyticsManager::reviveUsedFromPop)
        .method("reviveUsedFromFail", &VarnAnalyticsManager::reviveUsedFromFail)
        .method("ReportGeneralEvent", &VarnAnalyticsManager::ReportGeneralEvent);
}

void VarnAnalyticsManager::awake() {
    // An instance that fails to claim the place leaves before it is marked ready.
    if (!claim_instance()) return;
    isAnalyticsReady = true;
}

}  // namespace bw
