/*
 * Implements the platform plug-in's default hooks and its by-name dispatch. A fixed table maps
 * selector names to small functions. Each function converts the single value argument to its
 * hook's parameter type and calls the virtual hook, so a subclass override is what runs. Names not
 * in the table fall through to SPlugin, which handles "initialize".
 */
#include "publisher-sdk/SPluginPlatform.h"

#include <map>

#include "foundation/Format.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/SLog.h"

namespace {

using Operation = void (*)(SPluginPlatform&, const foundation::Value&);

// The text a value given by name stands for: texts as they are, anything else in its text form.
std::string textArgument(const foundation::Value& argument) {
  // A text value passes unchanged, null becomes an empty text, and anything else, a number for
  // instance, becomes foundation::describe's text form.
  if (argument.is_string()) return argument.get<std::string>();
  return argument.is_null() ? std::string() : foundation::describe(argument);
}

const std::map<std::string, Operation, std::less<>>& operations() {
  using foundation::Value;
  // Built once on first use and shared by both lookups; names must match exactly, trailing colon
  // included. Query entries call their hook but drop its answer, since an operation returns
  // nothing, so a caller that needs the value must call the hook directly.
  static const std::map<std::string, Operation, std::less<>> table = {
      {"getPlatformKey", [](SPluginPlatform& p, const Value&) { p.getPlatformKey(); }},
      {"getPlatformSDKVersion", [](SPluginPlatform& p, const Value&) { p.getPlatformSDKVersion(); }},
      {"getPlatformSDKParams", [](SPluginPlatform& p, const Value&) { p.getPlatformSDKParams(); }},
      {"getUser", [](SPluginPlatform& p, const Value&) { p.getUser(); }},
      {"hasPlatformUserCenter", [](SPluginPlatform& p, const Value&) { p.hasPlatformUserCenter(); }},
      {"getCustomRequestParams", [](SPluginPlatform& p, const Value&) { p.getCustomRequestParams(); }},
      {"shouldAutorotate", [](SPluginPlatform& p, const Value&) { p.shouldAutorotate(); }},
      {"doLogin", [](SPluginPlatform& p, const Value&) { p.doLogin(); }},
      {"doAccountSwitch", [](SPluginPlatform& p, const Value&) { p.doAccountSwitch(); }},
      {"doPay:", [](SPluginPlatform& p, const Value& a) { p.doPay(a); }},
      {"doAntiAddictionQuery", [](SPluginPlatform& p, const Value&) { p.doAntiAddictionQuery(); }},
      {"doEnterPlatform", [](SPluginPlatform& p, const Value&) { p.doEnterPlatform(); }},
      {"onRoleLevelUpgrade:",
       [](SPluginPlatform& p, const Value& a) {
         // The integer is converted to unsigned, so -1 arrives as 18446744073709551615.
         p.onRoleLevelUpgrade(static_cast<std::uint64_t>(foundation::integerValue(a)));
       }},
      {"onRoleNameUpdate:", [](SPluginPlatform& p, const Value& a) { p.onRoleNameUpdate(textArgument(a)); }},
      {"setRoleInfo:", [](SPluginPlatform& p, const Value& a) { p.setRoleInfo(a); }},
      {"setHoverButtonLocation:",
       [](SPluginPlatform& p, const Value& a) {
         // The same unsigned conversion applies to the location.
         p.setHoverButtonLocation(static_cast<std::uint64_t>(foundation::integerValue(a)));
       }},
      {"setHoverButtonHidden:", [](SPluginPlatform& p, const Value& a) { p.setHoverButtonHidden(foundation::boolValue(a)); }},
  };
  return table;
}

}  // namespace

// Tag 0 is the tag SPluginManager deduplicates on, so the manager keeps at most one platform
// plug-in.
SPluginPlatform::SPluginPlatform() : SPlugin(0) {}

std::optional<std::string> SPluginPlatform::getPlatformKey() { return std::nullopt; }

std::optional<std::string> SPluginPlatform::getPlatformSDKVersion() { return std::nullopt; }

foundation::Value SPluginPlatform::getPlatformSDKParams() { return nullptr; }

foundation::Value SPluginPlatform::getUser() { return nullptr; }

bool SPluginPlatform::hasPlatformUserCenter() { return false; }

foundation::Value SPluginPlatform::getCustomRequestParams() { return nullptr; }

// This hook is not in the operation table, so it is reached only by a direct call, never by name.
std::optional<unsigned> SPluginPlatform::applicationSupportedInterfaceOrientationsForWindow(ui::Application&,
                                                                                                ui::Window*) {
  return std::nullopt;
}

std::optional<bool> SPluginPlatform::shouldAutorotate() { return std::nullopt; }

void SPluginPlatform::doLogin() { SLog::debug("SPluginPlatform::doLogin"); }

void SPluginPlatform::doAccountSwitch() { SLog::debug("SPluginPlatform::doAccountSwitch"); }

// The whole argument is rendered into the debug line by foundation::describe.
void SPluginPlatform::doPay(const foundation::Value& params) {
  SLog::debug("SPluginPlatform::doPay params=" + foundation::describe(params));
}

void SPluginPlatform::doAntiAddictionQuery() { SLog::debug("SPluginPlatform::doAntiAddictionQuery"); }

void SPluginPlatform::doEnterPlatform() { SLog::debug("SPluginPlatform::doEnterPlatform"); }

void SPluginPlatform::onRoleLevelUpgrade(std::uint64_t newRoleLevel) {
  // The value is cast to unsigned long to match %lu.
  SLog::debug(foundation::format("SPluginPlatform::onRoleLevelUpgrade newRoleLevel=%lu",
                                 static_cast<unsigned long>(newRoleLevel)));
}

void SPluginPlatform::onRoleNameUpdate(const std::string& newRoleName) {
  SLog::debug("SPluginPlatform::onRoleNameUpdate newRoleName=" + newRoleName);
}

void SPluginPlatform::setRoleInfo(const foundation::Value& params) {
  SLog::debug("SPluginPlatform::setRoleInfo params=" + foundation::describe(params));
}

void SPluginPlatform::setHoverButtonLocation(std::uint64_t location) {
  SLog::debug(foundation::format("SPluginPlatform::setHoverButtonLocation location=%lu",
                                 static_cast<unsigned long>(location)));
}

void SPluginPlatform::setHoverButtonHidden(bool isHidden) {
  // The flag is written as 1 or 0 for %d.
  SLog::debug(foundation::format("SPluginPlatform::setHoverButtonHidden isHidden=%d", isHidden ? 1 : 0));
}

bool SPluginPlatform::respondsToOperation(const std::string& name) const {
  // True for any table name or "initialize". For example, "doPay:" answers true but "doPay"
  // without the colon answers false.
  return operations().count(name) > 0 || SPlugin::respondsToOperation(name);
}

void SPluginPlatform::performOperation(const std::string& name, const foundation::Value& argument) {
  // The table is tried first, so a name present in both places would never reach the base; the
  // base adds only "initialize".
  if (auto it = operations().find(name); it != operations().end()) {
    it->second(*this, argument);
    return;
  }
  SPlugin::performOperation(name, argument);
}
