// The desktop's secret service (libsecret, where the build has it): the
// lasting store of secrets. Every call gives up when no service answers.
#ifndef QVOPTION_SECRETS_H
#define QVOPTION_SECRETS_H

#include <optional>
#include <string>

namespace qv::option {

// True when a secret service answers on the session bus.
bool secret_service_available();
// Names and secrets are CP932; the service keeps them as UTF-8.
std::optional<std::string> secret_service_lookup(const std::string &name);
bool secret_service_store(const std::string &name, const std::string &secret);
bool secret_service_remove(const std::string &name);

} // namespace qv::option

#endif
