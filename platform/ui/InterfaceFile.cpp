/*
 * Reads an interface description, a JSON nib or storyboard, and builds view trees from it on
 * demand. Parsing only checks the document's kind and top-level shape. Each instantiation creates
 * views through the class registry or the built-in makers, applies generic and then type-specific
 * properties, and collects named outlets. It also hooks control actions to the owner or responder
 * chain, moves constraints to the superviews, and wires table data sources and delegates at the
 * end. Any malformed part raises a FileError or a JSON exception that discards the whole build
 * with a log line. awakeFromNib reaches the views only after a build fully succeeds.
 */
#include "ui/InterfaceFile.h"

#include <foundation/Bundle.h>
#include <foundation/ClassRegistry.h>
#include <foundation/Files.h>
#include <foundation/Log.h>

#include <map>

#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/CountdownButton.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace ui {

using nlohmann::json;

namespace {

// A malformed file: loading stops with this message.
struct FileError {
  // Text that goes into the log line when a build is abandoned.
  std::string message;
};

using Maker = std::function<std::shared_ptr<View>()>;

// Makers for the class names a file may use without registering them; also the fallback for an
// unregistered class that names one of these as its "base".
const std::map<std::string, Maker>& builtInViews() {
  static const std::map<std::string, Maker> makers = {
      {"View", [] { return std::make_shared<View>(); }},
      {"Label", [] { return std::make_shared<Label>(); }},
      {"Button", [] { return std::make_shared<Button>(); }},
      {"ImageView", [] { return std::make_shared<ImageView>(); }},
      {"TextField", [] { return std::make_shared<TextField>(); }},
      {"ScrollView", [] { return std::make_shared<ScrollView>(); }},
      {"TableView", [] { return std::make_shared<TableView>(); }},
      {"TableViewCell", [] { return std::make_shared<TableViewCell>(); }},
      {"Slider", [] { return std::make_shared<Slider>(); }},
      {"TextView", [] { return std::make_shared<TextView>(); }},
      {"ActivityIndicatorView", [] { return std::make_shared<ActivityIndicatorView>(); }},
      {"CountdownButton", [] { return std::make_shared<CountdownButton>(); }},
  };
  return makers;
}

// registered: set when the class is one the program registered (a custom view).
std::shared_ptr<View> makeView(const json& node, bool& registered) {
  // A node without "class" becomes a plain View. The program's registry is tried first, so a
  // registered class shadows a built-in of the same name.
  const std::string cls = node.value("class", "View");
  registered = false;
  if (auto made = foundation::ClassRegistry::create<View>(cls)) {
    registered = true;
    return made;
  }
  auto& makers = builtInViews();
  if (auto it = makers.find(cls); it != makers.end()) return it->second();
  if (auto base = node.find("base"); base != node.end() && base->is_string()) {
    if (auto it = makers.find(base->get<std::string>()); it != makers.end()) return it->second();
  }
  throw FileError{"unknown view class \"" + cls + "\""};
}

double number(const json& v, const char* what) {
  if (!v.is_number()) throw FileError{std::string(what) + " must be a number"};
  return v.get<double>();
}

Rect rectOf(const json& v) {
  // A frame is exactly four numbers; any other shape aborts the build.
  if (!v.is_array() || v.size() != 4) throw FileError{"frame must be [x, y, width, height]"};
  return Rect(number(v[0], "frame"), number(v[1], "frame"), number(v[2], "frame"), number(v[3], "frame"));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", "#rrggbbaa" or [red, green, blue(, alpha)] with components from 0 to 1.
Color colorOf(const json& v) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    return Color(number(v[0], "colour"), number(v[1], "colour"), number(v[2], "colour"),
                 v.size() == 4 ? number(v[3], "colour") : 1.0);
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      int c[4] = {0, 0, 0, 255};
      bool ok = true;
      // Walks the pairs after the "#": with 7 characters the loop covers indices 1 to 6 into c[0]
      // to c[2], with 9 it also fills c[3].
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        ok = ok && hi >= 0 && lo >= 0;
        c[i / 2] = hi * 16 + lo;
      }
      if (ok) return Color::fromRGB255(c[0], c[1], c[2], c[3] / 255.0);
    }
  }
  throw FileError{"bad colour " + v.dump()};
}

// {"size": 17, "bold": true}, {"size": 18, "weight": "medium"} or {"family": "Sans", "size": 12}.
Font fontOf(const json& v) {
  if (!v.is_object()) throw FileError{"font must be an object"};
  const double size = number(v.value("size", json(17)), "font size");
  if (v.contains("family")) return Font::named(v["family"].get<std::string>(), size);
  if (v.value("bold", false)) return Font::boldSystemFont(size);
  const std::string weight = v.value("weight", std::string("regular"));
  if (weight == "medium") return Font::systemFont(size, FontWeight::Medium);
  if (weight == "bold") return Font::boldSystemFont(size);
  if (weight != "regular") throw FileError{"unknown font weight " + weight};
  return Font::systemFont(size);
}

TextAlignment alignmentOf(const json& v) {
  const std::string s = v.get<std::string>();
  if (s == "center") return TextAlignment::Center;
  if (s == "right") return TextAlignment::Right;
  if (s == "left") return TextAlignment::Left;
  throw FileError{"bad text alignment \"" + s + "\""};
}

LayoutAttribute attributeOf(const std::string& s) {
  static const std::map<std::string, LayoutAttribute> names = {
      {"left", LayoutAttribute::Left},     {"right", LayoutAttribute::Right},   {"top", LayoutAttribute::Top},
      {"bottom", LayoutAttribute::Bottom}, {"width", LayoutAttribute::Width},   {"height", LayoutAttribute::Height},
      {"centerX", LayoutAttribute::CenterX}, {"centerY", LayoutAttribute::CenterY}};
  auto it = names.find(s);
  if (it == names.end()) throw FileError{"bad constraint attribute \"" + s + "\""};
  return it->second;
}

unsigned eventOf(const std::string& s) {
  static const std::map<std::string, unsigned> names = {
      {"touchUpInside", ControlEventTouchUpInside}, {"touchDown", ControlEventTouchDown},
      {"valueChanged", ControlEventValueChanged},   {"editingChanged", ControlEventEditingChanged},
      {"editingDidEnd", ControlEventEditingDidEnd}, {"editingDidEndOnExit", ControlEventEditingDidEndOnExit}};
  auto it = names.find(s);
  if (it == names.end()) throw FileError{"bad control event \"" + s + "\""};
  return it->second;
}

std::string text(const json& v, const char* what) {
  if (!v.is_string()) throw FileError{std::string(what) + " must be a text"};
  return v.get<std::string>();
}

}  // namespace

// State of one tree build: the owner for actions and table wiring, the outlets collected so far,
// every made view for awakeFromNib, and the tables still to be wired once the tree is complete.
struct InterfaceFile::Build {
  std::shared_ptr<Responder> owner;                 // the file's owner, or null
  std::shared_ptr<View> top;                        // the top-level view being built
  std::shared_ptr<Outlets> outlets = std::make_shared<Outlets>();
  // The outlets of the custom views being built around the current node (innermost last):
  // a registered view inside the tree gets the outlets of its own subtree.
  std::vector<std::shared_ptr<Outlets>> customOutlets;
  std::vector<std::shared_ptr<View>> made;          // every view, for awakeFromNib

  // A name is registered in the file-level outlets and in every enclosing custom view's outlets,
  // so both the owner and those views can find it.
  void addView(const std::string& name, const std::shared_ptr<View>& view) {
    outlets->addView(name, view);
    for (auto& o : customOutlets) o->addView(name, view);
  }
  void addConstraint(const std::string& name, const std::shared_ptr<LayoutConstraint>& c) {
    outlets->addConstraint(name, c);
    for (auto& o : customOutlets) o->addConstraint(name, c);
  }
  struct Wiring {
    std::shared_ptr<TableView> table;
    bool dataSource;
    bool delegate;
  };
  // Table wiring waits until the tree is done, because the owner or top view it targets is only
  // settled then.
  std::vector<Wiring> tables;
};

std::shared_ptr<InterfaceFile> InterfaceFile::load(const std::filesystem::path& file, std::string* error) {
  auto bytes = foundation::readFile(file);
  if (!bytes) {
    if (error) *error = "cannot read " + file.string();
    return nullptr;
  }
  // The file's folder becomes the bundle for its images, so images are looked up next to the file.
  return parse(*bytes, file.parent_path(), error);
}

std::shared_ptr<InterfaceFile> InterfaceFile::named(const std::string& name, const std::filesystem::path& directory,
                                                    std::string* error) {
  // A name is a file name in the bundle, never a path out of it.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    if (error) *error = "bad interface file name \"" + name + "\"";
    return nullptr;
  }
  return load(directory / (name + ".json"), error);
}

std::shared_ptr<InterfaceFile> InterfaceFile::parse(std::string_view textIn, std::filesystem::path directory,
                                                    std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<InterfaceFile> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  // Parsing without exceptions: invalid JSON becomes a discarded value that is reported through
  // error like any other rejection.
  json doc = json::parse(textIn, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("an interface file must be a JSON object");
  std::shared_ptr<InterfaceFile> file(new InterfaceFile());
  file->bundle_ = std::make_shared<foundation::Bundle>(directory);
  file->directory_ = std::move(directory);
  // Only the kind and the presence of "objects" or "scenes" are checked here; the views are
  // validated when they are built.
  const std::string kind = doc.value("kind", "");
  if (kind == "nib") {
    file->kind_ = Kind::Nib;
    if (!doc.contains("objects") || !doc["objects"].is_array()) return fail("a nib needs an \"objects\" array");
  } else if (kind == "storyboard") {
    file->kind_ = Kind::Storyboard;
    if (!doc.contains("scenes") || !doc["scenes"].is_object()) return fail("a storyboard needs a \"scenes\" object");
  } else {
    return fail("\"kind\" must be \"nib\" or \"storyboard\"");
  }
  file->doc_ = std::move(doc);
  return file;
}

std::shared_ptr<Image> InterfaceFile::imageNamed(const std::string& name) const {
  return Image::named(name, *bundle_);
}

// Builds one node and, recursively, its subviews, throwing FileError on the first malformed value.
// top marks the root of a build, which becomes build.top and is excluded from having outlets of
// its own here.
std::shared_ptr<View> InterfaceFile::makeTree(const json& node, Build& build, bool top) const {
  if (!node.is_object()) throw FileError{"a view must be an object"};
  bool registered = false;
  auto view = makeView(node, registered);
  if (top) build.top = view;
  build.made.push_back(view);
  // Image values must be text naming a bundle image; a missing image aborts the build rather than
  // leaving the view empty.
  auto image = [&](const json& v) {
    auto img = imageNamed(text(v, "image"));
    if (!img) throw FileError{"no image \"" + v.get<std::string>() + "\" next to the file"};
    return img;
  };

  // Properties every view understands. Unknown keys are ignored here, since the type-specific
  // blocks below read their own keys.
  for (const auto& [key, v] : node.items()) {
    if (key == "frame") view->setFrame(rectOf(v));
    else if (key == "backgroundColor") view->setBackgroundColor(colorOf(v));
    else if (key == "alpha") view->setAlpha(number(v, key.c_str()));
    else if (key == "hidden") view->setHidden(v.get<bool>());
    else if (key == "tag") view->setTag(static_cast<int>(number(v, "tag")));
    else if (key == "cornerRadius") view->setCornerRadius(number(v, key.c_str()));
    else if (key == "borderWidth") view->setBorderWidth(number(v, key.c_str()));
    else if (key == "borderColor") view->setBorderColor(colorOf(v));
    else if (key == "clipsToBounds") view->setClipsToBounds(v.get<bool>());
    else if (key == "userInteractionEnabled") view->setUserInteractionEnabled(v.get<bool>());
    else if (key == "stack") {
      const std::string s = text(v, "stack");
      if (s != "vertical" && s != "horizontal") throw FileError{"stack must be \"vertical\" or \"horizontal\""};
      view->setStackAxis(s == "vertical" ? StackAxis::Vertical : StackAxis::Horizontal);
    } else if (key == "outlet") {
      view->setName(text(v, "outlet"));
      // Registered before a custom view's own outlet list is started below, so a custom view's own
      // name goes to the enclosing outlets, not into its own.
      build.addView(view->name(), view);
    }
  }

  if (auto* label = dynamic_cast<Label*>(view.get())) {
    if (node.contains("text")) label->setText(text(node["text"], "text"));
    if (node.contains("font")) label->setFont(fontOf(node["font"]));
    if (node.contains("textColor")) label->setTextColor(colorOf(node["textColor"]));
    if (node.contains("textAlignment")) label->setTextAlignment(alignmentOf(node["textAlignment"]));
    if (node.contains("numberOfLines")) label->setNumberOfLines(static_cast<int>(number(node["numberOfLines"], "numberOfLines")));
  }
  // Since a button is also a control, the control block below applies to it as well.
  if (auto* button = dynamic_cast<Button*>(view.get())) {
    // Per-state values: "title" for normal, or {"normal": ..., "selected": ..., "highlighted": ...}.
    auto perState = [&](const char* key, auto set) {
      if (!node.contains(key)) return;
      const json& v = node[key];
      // A non-object value, or an object with "size" (a font object), is the normal-state value;
      // otherwise each key names a state. For example, {"normal": "Go", "disabled": "Wait"} sets
      // two titles.
      if (!v.is_object() || v.contains("size")) return set(v, ControlStateNormal);
      static const std::map<std::string, unsigned> states = {{"normal", ControlStateNormal},
                                                             {"highlighted", ControlStateHighlighted},
                                                             {"selected", ControlStateSelected},
                                                             {"disabled", ControlStateDisabled}};
      for (const auto& [state, value] : v.items()) {
        auto it = states.find(state);
        if (it == states.end()) throw FileError{"bad control state \"" + state + "\""};
        set(value, it->second);
      }
    };
    perState("title", [&](const json& v, unsigned s) { button->setTitle(text(v, "title"), s); });
    perState("titleColor", [&](const json& v, unsigned s) { button->setTitleColor(colorOf(v), s); });
    perState("image", [&](const json& v, unsigned s) { button->setImage(image(v), s); });
    perState("backgroundImage", [&](const json& v, unsigned s) { button->setBackgroundImage(image(v), s); });
    if (node.contains("font")) button->titleLabel()->setFont(fontOf(node["font"]));
  }
  if (auto* control = dynamic_cast<Control*>(view.get())) {
    if (node.contains("selected")) control->setSelected(node["selected"].get<bool>());
    if (node.contains("enabled")) control->setEnabled(node["enabled"].get<bool>());
    if (node.contains("actions")) {
      if (!node["actions"].is_array()) throw FileError{"actions must be an array"};
      for (const auto& a : node["actions"]) {
        if (!a.is_object()) throw FileError{"an action must be an object"};
        // The event defaults to touchUpInside; a "push" action opens a scene instead of calling a
        // named action.
        const unsigned events = eventOf(a.value("event", "touchUpInside"));
        if (a.contains("push")) {
          addPushTransition(*control, events, text(a["push"], "push"), build);
          continue;
        }
        // A missing "action" reaches text as null and aborts the build with "action must be a
        // text".
        const std::string name(Responder::actionName(text(a.value("action", json()), "action")));
        std::weak_ptr<Responder> owner = build.owner;
        // The owner is held weakly, so a control does not keep its owner alive. The owner is asked
        // first; if it does not handle the action, the responder chain from the sender upward is
        // tried until one does.
        control->addTarget(nullptr, name, events, [owner, name](Control& sender) {
          if (auto o = owner.lock(); o && o->performAction(name, sender)) return;
          for (Responder* r = &sender; r; r = r->nextResponder()) {
            if (r->performAction(name, sender)) return;
          }
        });
      }
    }
  }
  if (auto* imageView = dynamic_cast<ImageView*>(view.get())) {
    if (node.contains("image")) imageView->setImage(image(node["image"]));
  }
  if (auto* field = dynamic_cast<TextField*>(view.get())) {
    if (node.contains("text")) field->setText(text(node["text"], "text"));
    if (node.contains("placeholder")) field->setPlaceholder(text(node["placeholder"], "placeholder"));
    if (node.contains("font")) field->setFont(fontOf(node["font"]));
    if (node.contains("textColor")) field->setTextColor(colorOf(node["textColor"]));
    if (node.contains("secureTextEntry")) field->setSecureTextEntry(node["secureTextEntry"].get<bool>());
  }
  if (auto* textView = dynamic_cast<TextView*>(view.get())) {
    if (node.contains("text")) textView->setText(text(node["text"], "text"));
    if (node.contains("font")) textView->setFont(fontOf(node["font"]));
    if (node.contains("textColor")) textView->setTextColor(colorOf(node["textColor"]));
    if (node.contains("editable")) textView->setEditable(node["editable"].get<bool>());
  }
  if (auto* scroll = dynamic_cast<ScrollView*>(view.get())) {
    if (node.contains("contentSize")) {
      const auto& s = node["contentSize"];
      if (!s.is_array() || s.size() != 2) throw FileError{"contentSize must be [width, height]"};
      scroll->setContentSize({number(s[0], "contentSize"), number(s[1], "contentSize")});
    }
    if (node.contains("bounces")) scroll->setBounces(node["bounces"].get<bool>());
    if (node.contains("pagingEnabled")) scroll->setPagingEnabled(node["pagingEnabled"].get<bool>());
    if (node.contains("scrollEnabled")) scroll->setScrollEnabled(node["scrollEnabled"].get<bool>());
  }
  if (auto table = std::dynamic_pointer_cast<TableView>(view)) {
    if (node.contains("rowHeight")) table->setRowHeight(number(node["rowHeight"], "rowHeight"));
    // Separators stay on unless "separators" is explicitly false.
    if (node.value("separators", true) == false) table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    // Only the value "owner" requests wiring; finish does it after the whole tree is built.
    build.tables.push_back({table, node.value("dataSource", "") == "owner", node.value("delegate", "") == "owner"});
  }
  if (auto* slider = dynamic_cast<Slider*>(view.get())) {
    if (node.contains("minimumValue")) slider->setMinimumValue(static_cast<float>(number(node["minimumValue"], "minimumValue")));
    if (node.contains("maximumValue")) slider->setMaximumValue(static_cast<float>(number(node["maximumValue"], "maximumValue")));
    if (node.contains("value")) slider->setValue(static_cast<float>(number(node["value"], "value")));
    if (node.contains("continuous")) slider->setContinuous(node["continuous"].get<bool>());
    if (node.contains("thumbImage")) slider->setThumbImage(image(node["thumbImage"]));
  }
  if (auto* cell = dynamic_cast<TableViewCell*>(view.get())) {
    if (node.contains("reuseIdentifier")) cell->setReuseIdentifier(text(node["reuseIdentifier"], "reuseIdentifier"));
  }

  // A cell's own views go into its content view.
  View* container = view.get();
  // Subviews of a cell are added to its content view, so constraints and moves below work on that
  // view too.
  if (auto* cell = dynamic_cast<TableViewCell*>(view.get())) container = cell->contentView().get();
  // A registered view inside the tree collects the outlets of its descendants only: the list is
  // pushed before its subviews are built and popped right after.
  const bool ownsOutlets = registered && !top;
  if (ownsOutlets) build.customOutlets.push_back(std::make_shared<Outlets>());
  if (node.contains("subviews")) {
    if (!node["subviews"].is_array()) throw FileError{"subviews must be an array"};
    // Each child is built completely before it is added, so while the child's own constraints are
    // made it has no superview yet.
    for (const auto& sub : node["subviews"]) container->addSubview(makeTree(sub, build, false));
  }
  if (ownsOutlets) {
    view->setOutlets(build.customOutlets.back());
    build.customOutlets.pop_back();
  }
  if (node.contains("constraints")) {
    // Constraints place the view in its superview, so its superview keeps them.
    if (!node["constraints"].is_array()) throw FileError{"constraints must be an array"};
    for (const auto& c : node["constraints"]) {
      if (!c.is_object()) throw FileError{"a constraint must be an object"};
      auto made = std::make_shared<LayoutConstraint>(view, attributeOf(text(c.value("attribute", json()), "attribute")),
                                                     number(c.value("constant", json(0)), "constant"),
                                                     c.value("name", ""));
      if (!made->name().empty()) build.addConstraint(made->name(), made);
      // Inside a tree the node has no superview yet, so its constraints stay with it and its
      // parent's pass below takes them over.
      if (auto parent = view->superview()) parent->addConstraint(made);
      else view->addConstraint(made);  // kept until the view joins its superview below
    }
  }
  // Constraints the children left with themselves move to this view, their superview.
  for (const auto& sub : container->subviews()) {
    auto own = sub->constraints();
    for (const auto& c : own) {
      if (c->item() == sub) {
        sub->removeConstraint(c.get());
        container->addConstraint(c);
      }
    }
  }
  return view;
}

// Checked when the tree is built, so a transition to an unknown scene aborts the build instead of
// failing on tap.
void InterfaceFile::addPushTransition(Control& control, unsigned events, const std::string& scene, Build& build) const {
  if (kind_ != Kind::Storyboard) throw FileError{"a transition leads to a scene, so only a storyboard has one"};
  if (!doc_["scenes"].contains(scene)) throw FileError{"a transition to \"" + scene + "\", which is no scene here"};
  std::weak_ptr<Responder> owner = build.owner;
  // The control keeps the file for the next screen; the file holds nothing of the control.
  control.addTarget(nullptr, "push " + scene, events, [owner, file = shared_from_this(), scene](Control&) {
    // A push needs an owner that is a view controller inside a navigation controller; otherwise
    // the tap is only logged.
    auto source = std::dynamic_pointer_cast<ViewController>(owner.lock());
    auto nav = source ? source->navigationController() : nullptr;
    if (!nav) {
      foundation::log("scene {}: no navigation to push it onto", scene);
      return;
    }
    // A new screen each time, as the scene's screen may be gone since the last one.
    if (auto next = file->instantiateViewController(scene)) nav->pushViewController(next, true);
  });
}

// Each table gets the owner, or the top view when there is no owner. A target that does not
// implement the requested interface aborts the build.
void InterfaceFile::finish(Build& build) const {
  for (auto& wiring : build.tables) {
    auto target = build.owner;
    if (!target) target = build.top;
    if (wiring.dataSource) {
      auto ds = std::dynamic_pointer_cast<TableViewDataSource>(target);
      if (!ds) throw FileError{"the owner is no table data source"};
      wiring.table->setDataSource(ds);
    }
    if (wiring.delegate) {
      auto d = std::dynamic_pointer_cast<TableViewDelegate>(target);
      if (!d) throw FileError{"the owner is no table delegate"};
      wiring.table->setTableDelegate(d);
    }
  }
}

// Each top-level object of a nib gets its own build, outlets and wiring, and the results come back
// in file order. One failing object discards all of them, and none is awakened. A storyboard gives
// an empty list.
std::vector<std::shared_ptr<View>> InterfaceFile::instantiate(const std::shared_ptr<Responder>& owner) const {
  std::vector<std::shared_ptr<View>> tops;
  if (kind_ != Kind::Nib) return tops;
  std::vector<std::shared_ptr<View>> made;
  try {
    for (const auto& node : doc_["objects"]) {
      Build build;
      build.owner = owner;
      auto view = makeTree(node, build, true);
      view->setOutlets(build.outlets);
      finish(build);
      tops.push_back(view);
      made.insert(made.end(), build.made.begin(), build.made.end());
    }
  } catch (const FileError& e) {
    foundation::log("interface file in {}: {}", directory_.string(), e.message);
    return {};
  } catch (const json::exception& e) {
    foundation::log("interface file in {}: {}", directory_.string(), e.what());
    return {};
  }
  // awakeFromNib runs after every object is complete, in build order: each parent before its
  // children.
  for (auto& v : made) v->awakeFromNib();
  return tops;
}

// The last top-level object, or nullptr when there is none or the build failed.
std::shared_ptr<View> InterfaceFile::instantiateLastView(const std::shared_ptr<Responder>& owner) const {
  auto tops = instantiate(owner);
  return tops.empty() ? nullptr : tops.back();
}

// Scene identifiers in the order the JSON object yields its keys; empty for a nib.
std::vector<std::string> InterfaceFile::identifiers() const {
  std::vector<std::string> ids;
  if (kind_ == Kind::Storyboard) {
    for (const auto& [id, scene] : doc_["scenes"].items()) ids.push_back(id);
  }
  return ids;
}

// A scene's "class" picks a registered controller type, with a plain ViewController as the
// fallback. The controller keeps this file and the identifier; no view is built here.
std::shared_ptr<ViewController> InterfaceFile::instantiateViewController(const std::string& identifier) const {
  if (kind_ != Kind::Storyboard || !doc_["scenes"].contains(identifier)) return nullptr;
  const json& scene = doc_["scenes"][identifier];
  std::shared_ptr<ViewController> controller;
  if (scene.is_object() && scene.contains("class") && scene["class"].is_string()) {
    controller = foundation::ClassRegistry::create<ViewController>(scene["class"].get<std::string>());
  }
  if (!controller) controller = std::make_shared<ViewController>();
  controller->setStoryboardScene(shared_from_this(), identifier);
  if (scene.is_object() && scene.contains("title") && scene["title"].is_string()) {
    controller->setTitle(scene["title"].get<std::string>());
  }
  controller->awakeFromNib();
  return controller;
}

std::shared_ptr<ViewController> InterfaceFile::instantiateInitialViewController() const {
  if (kind_ != Kind::Storyboard) return nullptr;
  // The scene named by the document's "initial" value; without that key an empty identifier is
  // looked up.
  return instantiateViewController(doc_.value("initial", ""));
}

// Builds a scene's view with the controller as owner, so actions and table wiring target it. The
// controller must already be held by a shared_ptr for shared_from_this to work. A view without a
// frame fills the main screen. Outlets go to the controller only after the build succeeds;
// failures are logged and give nullptr.
std::shared_ptr<View> InterfaceFile::loadSceneView(const std::string& identifier, ViewController& controller) const {
  if (kind_ != Kind::Storyboard || !doc_["scenes"].contains(identifier)) return nullptr;
  const json& scene = doc_["scenes"][identifier];
  if (!scene.is_object() || !scene.contains("view")) return nullptr;
  Build build;
  build.owner = controller.shared_from_this();
  std::shared_ptr<View> view;
  try {
    view = makeTree(scene["view"], build, true);
    if (!scene["view"].contains("frame")) view->setFrame(Screen::main()->bounds());
    finish(build);
  } catch (const FileError& e) {
    foundation::log("scene {}: {}", identifier, e.message);
    return nullptr;
  } catch (const json::exception& e) {
    foundation::log("scene {}: {}", identifier, e.what());
    return nullptr;
  }
  controller.setOutlets(build.outlets);
  // As in a nib, views are awakened only once the whole scene view is built and wired.
  for (auto& v : build.made) v->awakeFromNib();
  return view;
}

}  // namespace ui
