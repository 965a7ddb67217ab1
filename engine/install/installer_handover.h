#pragma once
#include <string>

#include "engine/install/install_result.h"

class CLoadingDlg;

// The install once its dialog is open, each step shown in it: fetches the
// offered version's installer into the download folder and verifies it, has
// the print service quit, starts the installer and waits until the new
// version is ready. A failed download step (an exception in it included)
// shows its text and is a download_failed or not_signed_by_publisher; a
// failure raised in a later step propagates.
install_result hand_over_to_installer(CLoadingDlg& dialog, const std::string& version, const std::string& download_url);
