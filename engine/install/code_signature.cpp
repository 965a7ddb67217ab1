#include "engine/install/code_signature.h"

#include <vector>

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include "atl/atl_conversion.h"
#include "engine/install/publisher_name.h"

namespace {

// The simple display name of the certificate that signed the verified file,
// whole: a NUL inside it stays, so that such a name never equals a publisher.
std::wstring signer_name(HANDLE state_data) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state_data);
    if (!provider)
        return {};
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (!signer)
        return {};
    CRYPT_PROVIDER_CERT* certificate = WTHelperGetProvCertFromChain(signer, 0);
    if (!certificate || !certificate->pCert)
        return {};
    const DWORD size = CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (size == 0)
        return {};
    std::vector<wchar_t> name(size);
    // The length given back counts the terminator.
    const DWORD length =
        CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), size);
    if (length == 0 || length > size)
        return {};
    return std::wstring(name.data(), length - 1);
}

}  // namespace

bool verify_code_signature(HANDLE handle, const std::string& path, const std::string& expected_publisher) {
    if (expected_publisher.empty())
        return false;
    const std::wstring wide_path = widen_ansi(path, CP_THREAD_ACP);

    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = wide_path.c_str();
    file.hFile = handle;

    WINTRUST_DATA trust{};
    trust.cbStruct = sizeof trust;
    trust.dwUIChoice = WTD_UI_NONE;
    trust.fdwRevocationChecks = WTD_REVOKE_NONE;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &file;
    trust.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &trust);
    const bool publisher_matches =
        status == ERROR_SUCCESS && is_expected_publisher(signer_name(trust.hWVTStateData), expected_publisher);

    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &trust);
    return publisher_matches;
}
