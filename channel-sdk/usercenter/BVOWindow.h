#pragma once
// Gives an object a text key for the window registry: the MD5 digest of the object's
// description, worked out on first use and then kept for the object's life, so the key stays
// the same when the description changes later (a view's description shows its frame, which a
// dragged view changes all the time). Not thread-safe: an object reads its key on one thread.
#include <string>
#include <typeinfo>

class BVOWindow {
 public:
  virtual ~BVOWindow() = default;

  // The object's readable form: "<ClassName: 0x...>", which the class may extend.
  virtual std::string description() const;

  // The cached key, or a new one (cached from then on) while none is kept.
  const std::string& md5Key() const;
  // The MD5 digest of the description as it is now, 32 upper-case hexadecimal digits.
  std::string getCurrentMd5Key() const;

  // A C++ type's readable name.
  static std::string typeName(const std::type_info& type);
  // "<ClassName: 0xADDRESS>", followed by "; details" when there are any.
  static std::string describe(const std::string& className, const void* object, const std::string& details = "");

 private:
  mutable std::string md5KeyChar_;
};
