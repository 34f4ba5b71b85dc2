/*
 * Ties each UI component class to the name that scene files use for it; RectTransform is called
 * "Rect" there, while the others keep their class names.
 */
#include "platform/ui/ui_types.h"

#include "platform/ui/back_key.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

namespace bw {

void register_ui_types() {
    types().add<Canvas>("Canvas");
    types().add<RectTransform>("Rect");
    types().add<GridLayout>("GridLayout");
    types().add<Image>("Image");
    types().add<Text>("Text");
    types().add<Button>("Button");
    types().add<Slider>("Slider");
    types().add<PointerEvents>("PointerEvents");
    types().add<SteeringWheel>("SteeringWheel");
    types().add<BackKey>("BackKey");
}

}  // namespace bw
