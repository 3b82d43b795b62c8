// The screen toolkit: everything the programs use for screens, keys, sound,
// message boxes, windows, lists, forms, help screens, fatal stops and the
// file server's named semaphores.
#pragma once

#include "toolkit/clock.h"
#include "toolkit/fatal.h"
#include "toolkit/form.h"
#include "toolkit/help.h"
#include "toolkit/keyboard.h"
#include "toolkit/list.h"
#include "toolkit/message.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"
#include "toolkit/semaphore.h"
#include "toolkit/usage.h"
#include "toolkit/window.h"
