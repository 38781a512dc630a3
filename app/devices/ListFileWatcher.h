// Watching the loaded list files for changes on disk: each time the program becomes the
// active application the user is offered to reload a list file that changed.
#pragma once

#include "devices/DeviceListHost.h"

namespace orvane {

// In the screen editor and while no project is being loaded: asks for every device
// whose watched list file has a new modification time. Yes reloads it and resolves the
// device's watches again; No remembers the time, so only a further change asks again; a
// dropped question asks at the next activation.
void myApplicationActivate(TDeviceListHost& host);

}  // namespace orvane
