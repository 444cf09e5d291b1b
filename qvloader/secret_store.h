// Where the member password is kept: a secret store, never the profile. The
// program keeps it for its own run only (SessionSecrets) until the suite's
// store of the desktop's secret service is there; tests use the same
// in-memory form.
#ifndef QVLOADER_SECRET_STORE_H
#define QVLOADER_SECRET_STORE_H

#include <map>
#include <optional>
#include <string>

namespace qv::loader {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual std::optional<std::string> get(const std::string &key) = 0;
    virtual bool set(const std::string &key, const std::string &secret) = 0;
    virtual bool erase(const std::string &key) = 0;
};

// Secrets held in memory for the life of the object.
class MemorySecretStore : public SecretStore {
public:
    std::optional<std::string> get(const std::string &key) override;
    bool set(const std::string &key, const std::string &secret) override;
    bool erase(const std::string &key) override;

private:
    std::map<std::string, std::string> secrets_;
};

// The key of the member password.
inline constexpr const char *kPasswordKey = "qvloader/member-password";

} // namespace qv::loader

#endif
