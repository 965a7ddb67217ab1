#include "engine/settings/engine_settings.h"

// The values are the build's (engine/settings/CMakeLists.txt), which compiles this file
// alone with them, once for each program.
engine_settings current_settings{
    UPDATER_EXPECTED_PUBLISHER,      UPDATER_HTTP_TIMEOUT_SECONDS,   UPDATER_HTTP_MIN_BYTES_PER_SECOND,
    UPDATER_HTTP_DEADLINE_SECONDS,   UPDATER_PACKAGE_INFO_MAX_BYTES, UPDATER_MINUTE_MILLISECONDS,
    UPDATER_SERVICE_QUIT_TIMEOUT_MS, UPDATER_NEW_VERSION_TIMEOUT_MS,
};
