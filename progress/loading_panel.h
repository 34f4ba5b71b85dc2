// myScript: the loading panel. When enabled it starts loading "GamePlay" in the background
// with activation held back; once the load passes 80 % it offers the enter button and a
// full-screen press area, and LoadNow lets the loaded scene replace the current one.
// ExitCall-like helpers live elsewhere; this is the panel alone.
#pragma once

#include <memory>

#include "platform/core/describe.h"
#include "platform/core/scenes.h"

namespace bw {

class myScript : public Component {
public:
    Ref<GameObject> btn;
    Ref<GameObject> fullScreenButton;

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
