#pragma once
// Identifiers of the program's resources.

#define IDD_LOADING_DLG 101
#define IDC_STATUS_TEXT 1001
