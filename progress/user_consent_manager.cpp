/*
 * Asks the consent question on a first run and skips it on later ones. Two saved integers carry
 * the state between runs: one holds the answer, the other records that an answer was given. The
 * start step reads them in scene 0, and both buttons write them through one shared routine. On
 * either path the ads service gets the consent value before the delayed scene change is scheduled.
 * Delayed calls name their method by string, so a rename has to reach those strings too.
 */
#include "progress/user_consent_manager.h"

#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

void UserConsentManager::describe(Describe<UserConsentManager>& d) {
    d.field("TermsPanel", &UserConsentManager::TermsPanel)
        .field("PrivacyButton", &UserConsentManager::PrivacyButton)
        .field("Background", &UserConsentManager::Background)
        .field("admobTestDeviceID", &UserConsentManager::admobTestDeviceID)
        .method("OnClickYes", &UserConsentManager::OnClickYes)
        .method("OnClickNo", &UserConsentManager::OnClickNo)
        .method("LoadNextScene", &UserConsentManager::LoadNextScene)
        .method("OpenPrivacyPolicy", &UserConsentManager::OpenPrivacyPolicy);
}

void UserConsentManager::on_start() {
    Services& services = Services::of(engine());
    Prefs& prefs = Prefs::of(engine());
    services.ads_add_test_device(admobTestDeviceID);
    // Outside scene 0 the saved answer is not read and ads are not initialised by this step;
    // analytics still start below.
    if (engine().scenes().active_index() != 0) {
        if (Background) Background->set_active(false);
        if (PrivacyButton) PrivacyButton->set_active(true);
    } else if (prefs.get_int(keys::kTermsShown, 0) != 0) {
        // A stored 0 alone could mean a refusal or no answer yet, which is why kTermsShown is
        // tested first.
        userConsent = prefs.get_int(keys::kUserConsent, 0) != 0;
        services.ads_initialize(userConsent);
        invoke("LoadNextScene", 2.0f);
    } else if (TermsPanel) {
        TermsPanel->set_active(true);
    }
    services.analytics_initialize();
    services.analytics_event("Game Starts");
}

void UserConsentManager::answer(bool consent) {
    Prefs& prefs = Prefs::of(engine());
    prefs.set_int(keys::kUserConsent, consent ? 1 : 0);
    prefs.set_int(keys::kTermsShown, 1);
    // Saved at once: a crash before the next save must not ask the question again.
    if (!prefs.flush() && prefs.is_persistent())
        debug_log().warning("consent not saved: " + prefs.last_error());
    userConsent = consent;
    Services::of(engine()).ads_initialize(consent);
    if (TermsPanel) TermsPanel->set_active(false);
    // An answer given in a later scene is saved and applied, but the player stays in that scene.
    if (engine().scenes().active_index() == 0) invoke("LoadNextScene", 0.5f);
}

void UserConsentManager::OnClickYes() {
    answer(true);
}
void UserConsentManager::OnClickNo() {
    answer(false);
}

void UserConsentManager::LoadNextScene() {
    engine().scenes().load(engine().scenes().active_index() + 1);
}

void UserConsentManager::OpenPrivacyPolicy(std::string link) {
    Services::of(engine()).open_link(link);
}

void SplashScreenScript::describe(Describe<SplashScreenScript>& d) {
    d.method("replaceScene", &SplashScreenScript::replaceScene);
}

void SplashScreenScript::on_start() {
    invoke("replaceScene", 1.5f);
}

void SplashScreenScript::replaceScene() {
    engine().scenes().load(3);
}

}  // namespace bw
