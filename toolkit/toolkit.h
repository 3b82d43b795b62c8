// The screen toolkit: everything the programs use for screens, keys, sound,
// message boxes, windows, lists, forms, help screens and fatal stops.
#pragma once

#include "toolkit/fatal.h"
#include "toolkit/form.h"
#include "toolkit/help.h"
#include "toolkit/list.h"
#include "toolkit/message.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"
