// Shows the progress dialog for a while, for a look at it or a screenshot:
// progress_dialog_demo [seconds]
#include <cstdlib>

#include "progress/loading_dialog_run.h"

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    loading_dialog_run run = open_loading_dialog(make_loading_dialog());
    Sleep(1000);
    run.dialog->SetStatusText(
        "\xd5\xfd\xd4\xda\xcf\xc2\xd4\xd8\xb8\xfc\xd0\xc2...");  // "正在下载更新..." in code page 936
    Sleep(static_cast<DWORD>(seconds) * 1000);
    close_loading_dialog(run);
    return 0;
}
