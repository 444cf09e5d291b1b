// The stores of secrets: in memory, and the desktop's (the secret service,
// with memory for what it cannot keep).
#include "secrets.h"

#include "state.h"

namespace qv::option {

std::optional<std::string> MemorySecrets::lookup(const std::string &name)
{
    auto it = secrets_.find(name);
    if (it == secrets_.end())
        return std::nullopt;
    return it->second;
}

bool MemorySecrets::store(const std::string &name, const std::string &secret)
{
    secrets_[name] = secret;
    return true;
}

bool MemorySecrets::remove(const std::string &name)
{
    secrets_.erase(name);
    return true;
}

namespace {

// The secret service when one answers; what it refuses, and everything
// when there is none, is kept for the running program only, so the user
// is asked again at the next start.
class DesktopSecrets final : public SecretStore {
public:
    DesktopSecrets() : service_(secret_service_available()) {}

    bool lasting() const override { return service_; }

    std::optional<std::string> lookup(const std::string &name) override
    {
        if (auto kept = memory_.lookup(name))
            return kept;
        return service_ ? secret_service_lookup(name) : std::nullopt;
    }

    bool store(const std::string &name, const std::string &secret) override
    {
        if (service_ && secret_service_store(name, secret)) {
            memory_.remove(name);
            return true;
        }
        return memory_.store(name, secret);
    }

    bool remove(const std::string &name) override
    {
        memory_.remove(name);
        return !service_ || secret_service_remove(name);
    }

private:
    bool service_;
    MemorySecrets memory_;
};

} // namespace

std::unique_ptr<SecretStore> make_desktop_store() { return std::make_unique<DesktopSecrets>(); }

} // namespace qv::option
