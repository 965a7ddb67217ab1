// The program-wide objects, in one place so that they are destroyed in the
// reverse order of their definition: the update service, then the client,
// then the module.
#include "atl/atl_module.h"
#include "proxy_client.h"
#include "update_service.h"

CComModule _Module;
std::shared_ptr<proxy_client> proxy_client_instance;
std::shared_ptr<update_service> update_service_instance;
