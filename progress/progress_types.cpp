/*
 * Registers the component classes of the progress code with types(), each under a string equal to
 * its class name.
 */
#include "game/game_types.h"
#include "progress/ad_placements.h"
#include "progress/exit_call.h"
#include "progress/game_data_handler.h"
#include "progress/game_manager.h"
#include "progress/loading_panel.h"
#include "progress/user_consent_manager.h"

namespace bw {

// Class and string are given separately, so renaming a class leaves its registered name unchanged.
// GameSettings has no entry because it is a Subsystem, which GameSettings::of adds to the engine.
void register_progress_types() {
    types().add<GameDataHandler>("GameDataHandler");
    types().add<GameManager>("GameManager");
    types().add<UserConsentManager>("UserConsentManager");
    types().add<SplashScreenScript>("SplashScreenScript");
    types().add<myScript>("myScript");
    types().add<ShowHideBanner>("ShowHideBanner");
    types().add<NativeRectangleAdManager>("NativeRectangleAdManager");
    types().add<CrossPromotionEnableDisable>("CrossPromotionEnableDisable");
    types().add<VarnAnalyticsManager>("VarnAnalyticsManager");
    types().add<ExitCall>("ExitCall");
    types().add<Add_MainMenu>("Add_MainMenu");
}

}  // namespace bw
