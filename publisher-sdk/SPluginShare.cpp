/*
 * Supplies default share operations that only write a debug line describing their arguments, plus
 * dispatch by name for the plug-in's operations. performOperation calls the virtual
 * doShareWithContents, so a subclass override is reached by name too. Any name it does not match
 * goes to SPlugin unchanged.
 */
#include "publisher-sdk/SPluginShare.h"

#include "foundation/Format.h"
#include "foundation/ValueText.h"
#include "publisher-sdk/SLog.h"

// The 1 passed to SPlugin is this plug-in's tag.
SPluginShare::SPluginShare() : SPlugin(1) {}

void SPluginShare::doShareWithContents(const foundation::Value& contents) {
  SLog::debug("SPluginShare::doShareWithContents contents=" + foundation::describe(contents));
}

void SPluginShare::doShareWithContentsToSocial(const foundation::Value& contents, std::uint64_t social) {
  SLog::debug("SPluginShare::doShareWithContentsToSocial contents=" + foundation::describe(contents) +
              foundation::format("  social=%lu", static_cast<unsigned long>(social)));
}

void SPluginShare::doShareWithContentsToSocials(const foundation::Value& contents,
                                                const std::vector<std::uint64_t>& socials) {
  SLog::debug("SPluginShare::doShareWithContentsToSocials contents=" + foundation::describe(contents) +
              "  socials=" + foundation::describe(foundation::Value(socials)));
}

// Only the one-value share can be reached by name; the others take two arguments.
bool SPluginShare::respondsToOperation(const std::string& name) const {
  return name == "doShareWithContents:" || SPlugin::respondsToOperation(name);
}

void SPluginShare::performOperation(const std::string& name, const foundation::Value& argument) {
  // The match is exact, including the trailing colon: "doShareWithContents" without it falls
  // through to SPlugin.
  if (name == "doShareWithContents:") {
    doShareWithContents(argument);
    return;
  }
  // Names this class does not handle go to the base class, so its operations stay reachable.
  SPlugin::performOperation(name, argument);
}
