#include "platform/tween/tween_types.h"

namespace bw {

void register_tween_types() {}

}  // namespace bw
