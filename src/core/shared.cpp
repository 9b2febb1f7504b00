#include "core/shared.h"

namespace korva {

SharedValues &shared()
{
    static SharedValues values;
    return values;
}

void resetShared()
{
    shared() = SharedValues{};
}

} // namespace korva
