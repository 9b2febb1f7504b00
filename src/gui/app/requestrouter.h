#pragma once

namespace korva {

// Makes the program's windows answer what windows ask of other features'
// windows (ui/requests.h).
void installRequests();

} // namespace korva
