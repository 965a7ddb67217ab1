#pragma once

// Why an install ended.
enum class install_result {
    not_offered,              // the running version, or a version text unfit for the installer's path or command line
    download_failed,          // no response, no download folder, or the installer not saved whole
    not_signed_by_publisher,  // no valid signature naming the publisher could be verified: the file is deleted
    service_did_not_quit,     // the quit could not be asked for, or "SINGLE_INSTANCE" was not let go in time
    installer_did_not_start,
    new_version_not_ready,  // "QLM_READY" was not signalled in time
    failed,                 // any other failure (exhausted memory)
    succeeded,
};
