#pragma once
// The module object of our small ATL-like layer: it records the program's
// module handle for the window and dialog classes.
#include <windows.h>

struct _ATL_OBJMAP_ENTRY;

class CComModule {
public:
    // A second Init while initialised is accepted; with no object map it changes nothing.
    HRESULT Init(_ATL_OBJMAP_ENTRY* objectMap, HINSTANCE instance, const GUID* libraryId = nullptr);
    // A Term after a Term does nothing.
    void Term();

    HINSTANCE GetModuleInstance() const { return m_instance; }
    HINSTANCE GetResourceInstance() const { return m_resourceInstance; }
    void SetResourceInstance(HINSTANCE instance) { m_resourceInstance = instance; }
    bool IsInitialized() const { return m_initialized; }

private:
    HINSTANCE m_instance = nullptr;
    HINSTANCE m_resourceInstance = nullptr;
    bool m_initialized = false;
};

// The program's one module object.
extern CComModule _Module;

// What the window and dialog classes use: the initialised module's handles,
// or the executable's own handle while no module is initialised.
HINSTANCE atl_module_instance();
HINSTANCE atl_resource_instance();
