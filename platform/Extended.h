#pragma once
// Extended and its 10-byte packing live with the Qt-free math (plug-ins use them
// without the platform library); this name stays for the units that include it.
#include "platform/math/Extended.h"
