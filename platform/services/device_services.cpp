/*
 * Holds the one service table, created with empty slots on first use.
 */
#include "platform/services/device_services.h"

namespace services {

DeviceServices& Devices() {
    static DeviceServices devices;
    return devices;
}

}  // namespace services
