// Where the suite keeps secrets (the betting terminal's password, a member
// password): a store behind an interface, never a profile or a log.
//
// Compiled with UTF-8 literals (glib's headers): ASCII only. The desktop's
// store of secrets: libsecret's simple password calls under one schema,
// with memory for what the service cannot keep; a build without libsecret
// has no service.
#include "platform/secret_store.h"

#include "qvutil/qvutil.h"

#ifdef QV_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace qv {

namespace {

#ifdef QV_HAVE_LIBSECRET

// One attribute, the secret's name (the caller's, e.g.
// "<profile key>\OPTION\PATPASS").
const SecretSchema *schema()
{
    static const SecretSchema s = [] {
        SecretSchema x{};
        x.name = "org.sorahane.Fudo";
        x.flags = SECRET_SCHEMA_NONE;
        x.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return x;
    }();
    return &s;
}

bool done(GError *error)
{
    if (!error)
        return true;
    g_error_free(error);
    return false;
}

bool service_available()
{
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service)
        g_object_unref(service);
    return done(error) && service;
}

std::optional<std::string> service_lookup(const std::string &name)
{
    GError *error = nullptr;
    std::string key = cp932_to_utf8(name);
    gchar *found = secret_password_lookup_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
    if (!done(error) || !found)
        return std::nullopt;
    std::string secret = utf8_to_cp932(found);
    secret_password_free(found);
    return secret;
}

bool service_store(const std::string &name, const std::string &secret)
{
    GError *error = nullptr;
    std::string key = cp932_to_utf8(name);
    std::string label = "Sorahane " + key;
    std::string value = cp932_to_utf8(secret);
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                             &error, "name", key.c_str(), nullptr);
    return done(error) && ok;
}

bool service_remove(const std::string &name)
{
    GError *error = nullptr;
    std::string key = cp932_to_utf8(name);
    secret_password_clear_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
    return done(error);
}

#else

bool service_available() { return false; }
std::optional<std::string> service_lookup(const std::string &) { return std::nullopt; }
bool service_store(const std::string &, const std::string &) { return false; }
bool service_remove(const std::string &) { return false; }

#endif

class DesktopSecrets final : public SecretStore {
public:
    DesktopSecrets() : service_(service_available()) {}

    bool lasting() const override { return service_; }

    std::optional<std::string> lookup(const std::string &name) override
    {
        if (auto kept = memory_.lookup(name))
            return kept;
        return service_ ? service_lookup(name) : std::nullopt;
    }

    bool store(const std::string &name, const std::string &secret) override
    {
        if (service_ && service_store(name, secret)) {
            memory_.remove(name);
            return true;
        }
        return memory_.store(name, secret);
    }

    bool remove(const std::string &name) override
    {
        memory_.remove(name);
        return !service_ || service_remove(name);
    }

private:
    bool service_;
    MemorySecrets memory_;
};

} // namespace

std::unique_ptr<SecretStore> make_desktop_secrets() { return std::make_unique<DesktopSecrets>(); }

} // namespace qv
