#include "atl_module.h"

HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY*, HINSTANCE instance, const GUID*) {
    if (!m_initialized) {
        m_instance = instance;
        m_resourceInstance = instance;
        m_initialized = true;
    }
    return S_OK;
}

void CComModule::Term() {
    if (!m_initialized)
        return;
    m_initialized = false;
}
