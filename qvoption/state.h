// The library's process-wide state, kept in state.cpp.
// Private to qvoption and its tests.
#ifndef QVOPTION_STATE_H
#define QVOPTION_STATE_H

#include "qvoption/qvoption.h"

#include "platform/secret_store.h"

#include <memory>
#include <string>

namespace qv::option {

struct OptionState {
    std::string host_key = "Sorahane\\Fudo\\qvdesk";
    qv::SecretStore *installed = nullptr;     // set_secret_store
    std::unique_ptr<qv::SecretStore> desktop; // made on first use
};

OptionState &state();

// Back to the state at load (tests).
void reset_state();

} // namespace qv::option

#endif
