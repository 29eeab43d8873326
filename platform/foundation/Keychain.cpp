#include "foundation/Keychain.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "foundation/Log.h"

namespace foundation {
namespace {

// A keychain call may run on the main thread: it must never hang the app on a bus or a
// service that does not answer, so every call is cut off after this long.
constexpr std::chrono::milliseconds kTimeout{3000};

const SecretSchema kSchema = {
    "org.orvanta.host.Password",
    SECRET_SCHEMA_NONE,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Calls are serialised: libsecret's shared service is fine with threads, but one call at a
// time keeps the unlock check and the operation that follows it together.
std::mutex& callMutex() {
  static std::mutex m;
  return m;
}

// Cancels the calls that use its cancellable once the timeout has passed.
class Deadline {
 public:
  Deadline() : cancellable_(g_cancellable_new()), thread_([this] { watch(); }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  GCancellable* cancellable() const { return cancellable_; }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, kTimeout, [this] { return done_; })) g_cancellable_cancel(cancellable_);
  }

  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

std::string takeMessage(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Looks at the session bus on a connection of its own, so that neither a missing bus (no
// autolaunch of a new one) nor a missing service can hold a call up.
bool serviceAnswers(GCancellable* cancellable, std::string& why) {
  std::string address = environment("DBUS_SESSION_BUS_ADDRESS");
  if (address.empty()) {
    std::string runtime = environment("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (!runtime.empty() && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
      address = "unix:path=" + runtime + "/bus";
  }
  if (address.empty()) {
    why = "there is no session bus";
    return false;
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable, &error);
  if (!bus) {
    why = "the session bus does not answer (" + takeMessage(error) + ")";
    return false;
  }
  std::string name = environment("SECRET_SERVICE_BUS_NAME");
  if (name.empty()) name = "org.freedesktop.secrets";
  auto ask = [&](const char* method, GVariant* args, const GVariantType* type) {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       method, args, type, G_DBUS_CALL_FLAGS_NONE,
                                       static_cast<int>(kTimeout.count()), cancellable, nullptr);
  };
  bool found = false;
  if (GVariant* reply = ask("NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"))) {
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    found = owned;
    g_variant_unref(reply);
  }
  if (!found) {
    if (GVariant* reply = ask("ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"))) {
      GVariantIter* names = nullptr;
      g_variant_get(reply, "(as)", &names);
      const gchar* each = nullptr;
      while (!found && g_variant_iter_loop(names, "&s", &each)) found = name == each;
      g_variant_iter_free(names);
      g_variant_unref(reply);
    }
  }
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  if (!found) why = "no secret service (" + name + ") on the session bus";
  return found;
}

// The secret service, ready for a call that must not prompt the user; nullptr and why when
// there is none. requireUnlocked also checks that the default collection can take new items.
SecretService* openService(GCancellable* cancellable, bool requireUnlocked, std::string& why) {
  if (!serviceAnswers(cancellable, why)) return nullptr;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
  if (!service) {
    why = "the secret service does not answer (" + takeMessage(error) + ")";
    return nullptr;
  }
  if (!requireUnlocked) return service;
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
  if (!collection) {
    why = error ? "the default keyring cannot be opened (" + takeMessage(error) + ")" : "there is no default keyring";
    g_object_unref(service);
    return nullptr;
  }
  // Unlocking would ask the user for the keyring password in a dialog; the app never does.
  bool locked = secret_collection_get_locked(collection);
  g_object_unref(collection);
  if (locked) {
    why = "the default keyring is locked";
    g_object_unref(service);
    return nullptr;
  }
  return service;
}

GHashTable* attributesFor(const std::string& service, const std::string& account) {
  return secret_attributes_build(&kSchema, "service", service.c_str(), "account", account.c_str(), nullptr);
}

// The items for (service, account), unlocked ones first, secrets loaded where unlocked.
GList* findItems(SecretService* secrets, const std::string& service, const std::string& account, bool all,
                 GCancellable* cancellable, std::string& why, bool& failed) {
  GHashTable* attributes = attributesFor(service, account);
  GError* error = nullptr;
  auto flags = static_cast<SecretSearchFlags>(all ? SECRET_SEARCH_ALL : SECRET_SEARCH_LOAD_SECRETS);
  GList* items = secret_service_search_sync(secrets, &kSchema, attributes, flags, cancellable, &error);
  g_hash_table_unref(attributes);
  failed = error != nullptr;
  if (failed) why = "the search failed (" + takeMessage(error) + ")";
  return items;
}

void freeItems(GList* items) { g_list_free_full(items, g_object_unref); }

// One keychain call: serialised with the others, cut off at the deadline, with the service
// opened (or a log line saying why the call cannot go on, ending with what then happens).
class Call {
 public:
  Call(bool requireUnlocked, const std::string& service, const std::string& account, const char* outcome)
      : lock_(callMutex()) {
    std::string why;
    secrets_ = openService(deadline_.cancellable(), requireUnlocked, why);
    if (!secrets_ && outcome) log("Keychain: {}; the password for {}/{} {}", why, service, account, outcome);
  }
  ~Call() {
    if (secrets_) g_object_unref(secrets_);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  SecretService* secrets() const { return secrets_; }
  GCancellable* cancellable() const { return deadline_.cancellable(); }

 private:
  std::lock_guard<std::mutex> lock_;
  Deadline deadline_;
  SecretService* secrets_ = nullptr;
};

}  // namespace

bool Keychain::setPassword(const std::string& service, const std::string& account, const std::string& password) {
  Call call(true, service, account, "is not stored");
  if (!call.secrets()) return false;
  GHashTable* attributes = attributesFor(service, account);
  SecretValue* value = secret_value_new(password.data(), static_cast<gssize>(password.size()), "text/plain");
  std::string label = service + " " + account;
  GError* error = nullptr;
  bool stored = secret_service_store_sync(call.secrets(), &kSchema, attributes, SECRET_COLLECTION_DEFAULT,
                                          label.c_str(), value, call.cancellable(), &error);
  secret_value_unref(value);
  g_hash_table_unref(attributes);
  if (!stored) log("Keychain: the password for {}/{} is not stored ({})", service, account, takeMessage(error));
  return stored;
}

std::optional<std::string> Keychain::password(const std::string& service, const std::string& account) {
  Call call(false, service, account, "cannot be read");
  if (!call.secrets()) return std::nullopt;
  std::string why;
  bool failed = false;
  GList* items = findItems(call.secrets(), service, account, false, call.cancellable(), why, failed);
  std::optional<std::string> found;
  if (failed) {
    log("Keychain: {}; the password for {}/{} cannot be read", why, service, account);
  } else if (items) {
    auto* item = static_cast<SecretItem*>(items->data);
    if (SecretValue* value = secret_item_get_secret(item)) {
      gsize length = 0;
      const gchar* bytes = secret_value_get(value, &length);
      found = std::string(bytes, length);
      secret_value_unref(value);
    } else {
      log("Keychain: the password for {}/{} is in a locked keyring and cannot be read", service, account);
    }
  }
  freeItems(items);
  return found;
}

bool Keychain::removePassword(const std::string& service, const std::string& account) {
  Call call(false, service, account, "is not removed");
  if (!call.secrets()) return false;
  std::string why;
  bool failed = false;
  GList* items = findItems(call.secrets(), service, account, true, call.cancellable(), why, failed);
  bool removed = !failed;
  if (failed) log("Keychain: {}; the password for {}/{} is not removed", why, service, account);
  for (GList* at = items; at && removed; at = at->next) {
    auto* item = static_cast<SecretItem*>(at->data);
    if (secret_item_get_locked(item)) {
      log("Keychain: the password for {}/{} is in a locked keyring and is not removed", service, account);
      removed = false;
      break;
    }
    GError* error = nullptr;
    if (!secret_item_delete_sync(item, call.cancellable(), &error)) {
      log("Keychain: the password for {}/{} is not removed ({})", service, account, takeMessage(error));
      removed = false;
    }
  }
  freeItems(items);
  return removed;
}

bool Keychain::isAvailable() {
  Call call(false, "", "", nullptr);
  return call.secrets() != nullptr;
}

}  // namespace foundation
