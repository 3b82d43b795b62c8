// The screen toolkit: everything the programs use for screens, keys, sound,
// message boxes and fatal stops.
#pragma once

#include "toolkit/fatal.h"
#include "toolkit/message.h"
#include "toolkit/screen.h"
