/*
 * Registers two object references by name and does nothing else.
 */
#include "tasks/arrow_warrow.h"

namespace bw {

void Arrow_warrow::describe(Describe<Arrow_warrow>& d) {
    d.field("stone_arow", &Arrow_warrow::stone_arow)
        .field("dumper_arrow", &Arrow_warrow::dumper_arrow);
}

}  // namespace bw
