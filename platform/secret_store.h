// Where the suite keeps secrets (the betting terminal's password, a member
// password): a store behind an interface, never a profile or a log. The
// desktop's store is the secret service of the session bus through
// libsecret, where the build has it and a service answers; what it cannot
// keep, and everything where there is none, is kept in memory for the
// running program only, so the user is asked again at the next start.
// MemorySecrets is also the store of the tests.
#ifndef PLATFORM_SECRET_STORE_H
#define PLATFORM_SECRET_STORE_H

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace qv {

// Names and secrets are CP932. lookup gives nothing when no secret is kept
// under the name; store and remove report success.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // True when secrets outlive the running program.
    virtual bool lasting() const = 0;
    virtual std::optional<std::string> lookup(const std::string &name) = 0;
    virtual bool store(const std::string &name, const std::string &secret) = 0;
    virtual bool remove(const std::string &name) = 0;
};

// Secrets held in memory for the life of the object.
class MemorySecrets : public SecretStore {
public:
    bool lasting() const override { return false; }
    std::optional<std::string> lookup(const std::string &name) override
    {
        auto it = secrets_.find(name);
        return it == secrets_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool store(const std::string &name, const std::string &secret) override
    {
        secrets_[name] = secret;
        return true;
    }
    bool remove(const std::string &name) override
    {
        secrets_.erase(name);
        return true;
    }

private:
    std::map<std::string, std::string> secrets_;
};

// The desktop's store (target platform_secrets). Asking whether a service
// answers takes at most the session bus's call timeout.
std::unique_ptr<SecretStore> make_desktop_secrets();

} // namespace qv

#endif
