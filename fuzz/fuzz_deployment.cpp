// The deployment settings file.
#include "FuzzSupport.h"

#include "platform/DeploymentSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No engine setup runs here; writeInput creates the temporary folder itself the first time it
    // is called.
    const std::string path = fuzzsupport::writeInput("deployment.ini", data, size);
    const DeploymentSettings s = DeploymentSettings::loadFrom({path}, nullptr);
    (void)s.toDictionary();
    return 0;
}
