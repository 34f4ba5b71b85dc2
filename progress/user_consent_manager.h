// UserConsentManager: asks for consent once (boot scene, build index 0), passes the answer
// to the advertising service, starts analytics with the "Game Starts" event, and moves on
// to the next scene of the build order. In a later scene it only offers the privacy button.
//
// Fields: TermsPanel (the question, hidden as authored), PrivacyButton, Background,
// admobTestDeviceID (authored test-device identifier).
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class UserConsentManager : public Component {
public:
    Ref<GameObject> TermsPanel;
    Ref<GameObject> PrivacyButton;
    Ref<GameObject> Background;
    std::string admobTestDeviceID;

    void OnClickYes();
    void OnClickNo();
    /// Loads the scene after the active one in the build order.
    void LoadNextScene();
    void OpenPrivacyPolicy(std::string link);

    static void describe(Describe<UserConsentManager>& d);

protected:
    void on_start() override;

private:
    void answer(bool consent);
    bool userConsent = false;
};

/// SplashScreenScript: 1.5 s after start, loads the scene at build index 3.
class SplashScreenScript : public Component {
public:
    void replaceScene();
    static void describe(Describe<SplashScreenScript>& d);

protected:
    void on_start() override;
};

}  // namespace bw
