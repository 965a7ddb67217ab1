#pragma once
#include <memory>

#include <json/value.h>

// Why a "setup" job ended. Its event is signalled in every case.
enum class setup_result {
    download_failed,  // no response, an unusable package name, no download folder, or the package not saved whole
    dest_unusable,    // "dest" could not be made the current directory: nothing was unpacked
    failed,           // any other failure inside the job (exhausted memory)
    succeeded,        // saved, and every entry the archive lists visited; the entries' own results are not examined
};

// The whole "setup" job on the calling thread: fetch the package, unpack it
// into "dest", then signal the request's event whether or not that worked,
// and tell why the job ended. A member of the wrong type propagates before
// anything is shown or fetched, and no event is signalled then.
setup_result handle_setup_request(const std::shared_ptr<Json::Value>& request);
