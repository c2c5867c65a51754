#include "core/shared/DeviceState.h"

namespace velquor {

bool Playing = false, Recording = false;

}  // namespace velquor
