#pragma once
// Interface files: a nib (top-level views) or a storyboard (named screens, each with its view
// tree), written as JSON; the format is described in resources/QZSDK.bundle/README.md.
// Views are made by class name through foundation::ClassRegistry (a file may name a built-in
// "base" class for a class the program does not contain), screens likewise with
// ui::ViewController as the fallback. Loading binds outlets by name, wires actions, a
// storyboard's transitions between its scenes and table connections, then calls awakeFromNib.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Image.h"
#include "ui/ViewController.h"

namespace foundation {
class Bundle;
}

namespace ui {

class Control;

class InterfaceFile : public std::enable_shared_from_this<InterfaceFile> {
 public:
  enum class Kind { Nib, Storyboard };

  // Reads a file; nullptr (and the reason in error) when it is missing or malformed.
  static std::shared_ptr<InterfaceFile> load(const std::filesystem::path& file, std::string* error = nullptr);
  // name.json in directory (a nib or storyboard name as code gives it).
  static std::shared_ptr<InterfaceFile> named(const std::string& name, const std::filesystem::path& directory,
                                              std::string* error = nullptr);
  // Images named in the file are looked up in directory.
  static std::shared_ptr<InterfaceFile> parse(std::string_view text, std::filesystem::path directory,
                                              std::string* error = nullptr);

  Kind kind() const { return kind_; }
  const std::filesystem::path& directory() const { return directory_; }

  // A nib's top-level views, made anew each time. Each gets the outlets of its own tree and
  // then awakeFromNib; actions go to owner first (when given), then up the control's chain;
  // "owner" connections name owner, or the top-level view when there is none.
  std::vector<std::shared_ptr<View>> instantiate(const std::shared_ptr<Responder>& owner = nullptr) const;
  // The last top-level view (how a view class loads "its" nib), or nullptr.
  std::shared_ptr<View> instantiateLastView(const std::shared_ptr<Responder>& owner = nullptr) const;

  // A storyboard's scenes.
  std::vector<std::string> identifiers() const;
  // A new screen for the scene, its view not loaded yet; nullptr for an unknown identifier.
  std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;
  std::shared_ptr<ViewController> instantiateInitialViewController() const;
  // The scene's view tree for controller, with its outlets bound to it (ViewController's
  // loadView calls this).
  std::shared_ptr<View> loadSceneView(const std::string& identifier, ViewController& controller) const;

  // An image of the file's directory by name, as Image::named finds it.
  std::shared_ptr<Image> imageNamed(const std::string& name) const;

 private:
  InterfaceFile() = default;
  struct Build;
  std::shared_ptr<View> makeTree(const nlohmann::json& node, Build& build, bool top) const;
  void finish(Build& build) const;
  // A transition: each of the control's events pushes a new screen of the scene onto the
  // navigation of the screen whose scene holds the control.
  void addPushTransition(Control& control, unsigned events, const std::string& scene, Build& build) const;

  Kind kind_ = Kind::Nib;
  std::filesystem::path directory_;
  std::shared_ptr<foundation::Bundle> bundle_;  // the directory, for image lookups
  nlohmann::json doc_;
};

}  // namespace ui
