// myScript: the loading panel. When enabled it starts loading "GamePlay" (or the authored
// `scene`: the older flow's menus load its level scene) in the background with activation
// held back; once the load passes 80 % it offers the enter button and a full-screen press
// area, and LoadNow lets the loaded scene replace the current one.
#pragma once

#include <memory>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/scenes.h"

namespace bw {

class myScript : public Component {
public:
    Ref<GameObject> btn;
    Ref<GameObject> fullScreenButton;
    std::string scene = "GamePlay";  ///< the scene loaded in the background

    Sequence LoadYourAsyncScene();
    void LoadNow();
    void activatePanel(Ref<GameObject> panel);

    static void describe(Describe<myScript>& d);

protected:
    void on_start() override;
    void on_enable() override;
    void update() override;

private:
    std::shared_ptr<AsyncLoad> async_;
};

}  // namespace bw
