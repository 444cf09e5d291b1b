// The library's process-wide state, kept in state.cpp.
#ifndef QVOPTION_STATE_H
#define QVOPTION_STATE_H

#include "qvoption.h"

#include <memory>
#include <string>

namespace qv::option {

struct OptionState {
    std::string host_key = "Sorahane\\Fudo\\qvdesk";
    SecretStore *installed = nullptr;     // set_secret_store
    std::unique_ptr<SecretStore> desktop; // made on first use
};

OptionState &state();

// The store of this machine: the secret service when one answers, else
// memory (secrets.cpp).
std::unique_ptr<SecretStore> make_desktop_store();

// Back to the state at load (tests).
void reset_state();

} // namespace qv::option

#endif
