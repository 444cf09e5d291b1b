// Compiled with UTF-8 literals (glib's headers): ASCII only. The secret
// service through libsecret's simple password calls; a build without
// libsecret has no service.
#include "secrets.h"

#include "qvutil/qvutil.h"

#ifdef QV_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace qv::option {

#ifdef QV_HAVE_LIBSECRET

namespace {

// One attribute, the secret's name: "<host profile key>\OPTION\<value>".
const SecretSchema *schema()
{
    // Built on the first call and kept for the program's life, so each libsecret call below gets
    // the same valid pointer.
    static const SecretSchema s = [] {
        SecretSchema x{};
        x.name = "org.sorahane.Fudo.Option";
        x.flags = SECRET_SCHEMA_NONE;
        // Zero-initialising x leaves a null name in the next slot, which is how libsecret finds
        // the end of the attribute list.
        x.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return x;
    }();
    return &s;
}

// Takes ownership of the error and frees it. Callers need the result as well, since a lookup that
// finds nothing returns null without setting an error.
bool done(GError *error)
{
    if (!error)
        return true;
    g_error_free(error);
    return false;
}

} // namespace

bool secret_service_available()
{
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service)
        g_object_unref(service);
    // The reference is already given back; the pointer is only tested against null here, not used.
    return done(error) && service;
}

std::optional<std::string> secret_service_lookup(const std::string &name)
{
    GError *error = nullptr;
    std::string key = cp932_to_utf8(name);
    gchar *found = secret_password_lookup_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
    // done() has to stand first so that an error is freed whatever was found. A failed call and an
    // absent name both end as nullopt.
    if (!done(error) || !found)
        return std::nullopt;
    std::string secret = utf8_to_cp932(found);
    // The lookup's buffer belongs to the caller, and libsecret's own free clears it before
    // release.
    secret_password_free(found);
    return secret;
}

bool secret_service_store(const std::string &name, const std::string &secret)
{
    GError *error = nullptr;
    std::string key = cp932_to_utf8(name);
    std::string label = "Sorahane " + key;
    std::string value = cp932_to_utf8(secret);
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                             &error, "name", key.c_str(), nullptr);
    return done(error) && ok;
}

bool secret_service_remove(const std::string &name)
{
    GError *error = nullptr;
    std::string key = cp932_to_utf8(name);
    // The call's result says whether an item was removed. It is ignored, so removing a name that
    // is not there succeeds and only an error gives false.
    secret_password_clear_sync(schema(), nullptr, &error, "name", key.c_str(), nullptr);
    return done(error);
}

#else

bool secret_service_available() { return false; }
std::optional<std::string> secret_service_lookup(const std::string &) { return std::nullopt; }
bool secret_service_store(const std::string &, const std::string &) { return false; }
bool secret_service_remove(const std::string &) { return false; }

#endif

} // namespace qv::option
