#pragma once
// Classes found by name at run time. A class registers its factory from its own .cpp with
// ORVANTA_REGISTER_CLASS; the library holding it is linked whole (an OBJECT library) so the
// registration is never dropped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<void>()>;

  // A later registration of a name stands in front of the earlier ones until it is removed.
  template <typename Base>
  static void add(const std::string& name, std::function<std::shared_ptr<Base>()> factory) {
    addErased(name, typeKey<Base>(), [factory] { return std::static_pointer_cast<void>(factory()); });
  }

  // A new instance of the class registered under name as Base, or nullptr when no such class
  // (or it was registered under another base).
  template <typename Base>
  static std::shared_ptr<Base> create(std::string_view name) {
    auto made = createErased(name, typeKey<Base>());
    return std::static_pointer_cast<Base>(made);
  }

  static bool has(std::string_view name);
  // Tests register classes for a while and take them away again: this takes away the latest
  // registration of name, so the class it stood in for (one the program itself contains)
  // comes back.
  static void remove(std::string_view name);

 private:
  template <typename Base>
  static const void* typeKey() {
    static const char key = 0;
    return &key;
  }
  static void addErased(const std::string& name, const void* base, Factory factory);
  static std::shared_ptr<void> createErased(std::string_view name, const void* base);
};

namespace detail {
template <typename Base, typename Class>
struct ClassRegistration {
  explicit ClassRegistration(const char* name) {
    ClassRegistry::add<Base>(name, [] { return std::static_pointer_cast<Base>(std::make_shared<Class>()); });
  }
};
}  // namespace detail

}  // namespace foundation

#define ORVANTA_REGISTER_CLASS_AS(Base, Class, Name) \
  static const ::foundation::detail::ClassRegistration<Base, Class> orvantaRegistration_##Class{Name}
#define ORVANTA_REGISTER_CLASS(Base, Class) ORVANTA_REGISTER_CLASS_AS(Base, Class, #Class)
