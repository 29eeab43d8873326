/*
 * Builds the window-registry key of BVOWindow objects: a readable type name goes into the
 * description, and the MD5 digest of that description is cached as the key the first time it is
 * read.
 */
#include "channel-sdk/usercenter/BVOWindow.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "foundation/Coding.h"
#include "foundation/Format.h"
#include "foundation/Text.h"

std::string BVOWindow::typeName(const std::type_info& type) {
  int status = 0;
  // abi::__cxa_demangle returns a malloc'd buffer that the unique_ptr frees; when status is
  // nonzero the mangled name is returned instead.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::string BVOWindow::description() const { return describe(typeName(typeid(*this)), this); }

const std::string& BVOWindow::md5Key() const {
  if (md5KeyChar_.empty()) md5KeyChar_ = getCurrentMd5Key();
  return md5KeyChar_;
}

std::string BVOWindow::getCurrentMd5Key() const { return foundation::uppercased(foundation::md5Hex(description())); }

std::string BVOWindow::describe(const std::string& className, const void* object, const std::string& details) {
  std::string text = foundation::format("<%s: %p", className.c_str(), object);
  if (!details.empty()) text += "; " + details;
  return text + ">";
}
