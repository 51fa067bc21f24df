#pragma once

// The tool row's callback belongs to the toolkit (toolkit/tools/SxToolCallback.h); this name stays for the
// tools and the framework.
#include "toolkit/tools/SxToolCallback.h"
