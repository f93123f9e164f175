// <windows.h> for the Win32 shell, always after Brix's status codes:
// windows.h defines S_OK, E_FAIL and E_ACCESSDENIED as macros (of the same
// values), which would otherwise break the declarations of common/status.h.
#pragma once

#include "common/status.h"

#include <windows.h>
