#include "atl/atl_module.h"

#include <atomic>

namespace {

std::atomic<CComModule*> initialized_module{nullptr};

}  // namespace

CComModule _Module;

HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY*, HINSTANCE instance, const GUID*) {
    if (!m_initialized) {
        m_instance = instance;
        m_resourceInstance = instance;
        m_initialized = true;
        initialized_module = this;
    }
    return S_OK;
}

void CComModule::Term() {
    if (!m_initialized)
        return;
    m_initialized = false;
    CComModule* self = this;
    initialized_module.compare_exchange_strong(self, nullptr);
}

HINSTANCE atl_module_instance() {
    const CComModule* module = initialized_module;
    return module ? module->GetModuleInstance() : GetModuleHandleW(nullptr);
}

HINSTANCE atl_resource_instance() {
    const CComModule* module = initialized_module;
    return module ? module->GetResourceInstance() : GetModuleHandleW(nullptr);
}
