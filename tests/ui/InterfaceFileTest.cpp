/*
 * Checks InterfaceFile, which builds views and screens from JSON texts of kind "nib" or
 * "storyboard". Nibs bind outlets, properties, constraints and actions. Storyboards make one
 * screen per scene from a class in ClassRegistry, load its view lazily and wire tables and actions
 * to the screen. Push transitions go onto a NavigationController. Names of images and files are
 * looked up only inside their directory. Malformed texts yield errors instead of crashes, failing
 * either at parse or at instantiation.
 */
#include <gtest/gtest.h>

#include <foundation/ClassRegistry.h>
#include <foundation/Files.h>
#include <foundation/Log.h>
#include <ostream>
#include <string>
#include <utility>

#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/CountdownButton.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFile.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/TableView.h"

using namespace ui;

namespace {

// Takes a class a test registered away again, once, also when an assertion ends the test first
// (a removal takes away the latest registration of the name).
class Registered {
 public:
  // Holds the name of a class a test added to ClassRegistry.
  explicit Registered(std::string name) : name_(std::move(name)) {}
  ~Registered() { remove(); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  // std::exchange empties the name, so the destructor after an explicit remove() does nothing and
  // no earlier registration of the name is taken away by mistake.
  void remove() {
    if (!name_.empty()) foundation::ClassRegistry::remove(std::exchange(name_, std::string()));
  }

 private:
  std::string name_;
};

// The file the text describes goes to file; fails, with the parser's error, when it does not parse.
testing::AssertionResult parsed(const std::string& text, std::shared_ptr<InterfaceFile>& file,
                                const std::filesystem::path& dir = {}) {
  std::string error;
  // Parsing writes the parser's error text to error and returns null when the text does not parse.
  file = InterfaceFile::parse(text, dir, &error);
  if (!file) return testing::AssertionFailure() << "the interface file does not parse: " << error;
  return testing::AssertionSuccess();
}

// A form of three rows stacked in a panel; the middle row's height is a named constraint.
const char* kForm = R"({
  "kind": "nib",
  "objects": [{
    "class": "View", "frame": [0, 0, 300, 200], "backgroundColor": "#ff000080",
    "subviews": [
      {"class": "View", "outlet": "panel", "frame": [10, 0, 280, 0], "stack": "vertical",
       "constraints": [{"attribute": "top", "constant": 20}, {"attribute": "bottom", "constant": 10},
                       {"attribute": "left", "constant": 10}, {"attribute": "right", "constant": 10}],
       "subviews": [
         {"class": "Label", "outlet": "title", "frame": [0, 0, 280, 30], "text": "Hello",
          "font": {"size": 20, "bold": true}, "textColor": [0, 0, 1], "textAlignment": "center"},
         {"class": "View", "outlet": "row", "frame": [0, 0, 280, 40], "clipsToBounds": true,
          "constraints": [{"name": "rowH", "attribute": "height", "constant": 40},
                          {"name": "rowGap", "attribute": "top", "constant": 5}]},
         {"class": "Button", "outlet": "go", "frame": [0, 0, 100, 44], "tag": 7,
          "title": {"normal": "Go", "selected": "Stop"}, "titleColor": "#000000",
          "actions": [{"event": "touchUpInside", "action": "doGo:"}]}
       ]}
    ]
  }]
})";

}  // namespace

TEST(InterfaceFile, ANibBindsOutletsAndProperties) {
  testsupport::ScopedUIReset reset;
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(kForm, file));
  // kForm's root is a plain View 300x200, holding the panel that stacks a label, a clipped row and
  // a button.
  auto root = file->instantiateLastView();
  ASSERT_TRUE(root);
  const Outlets& outlets = root->outlets();
  auto title = outlets.view<Label>("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Hello");
  EXPECT_EQ(title->textAlignment(), TextAlignment::Center);
  EXPECT_EQ(title->textColor(), Color(0, 0, 1));
  EXPECT_DOUBLE_EQ(title->font().pointSize(), 20);
  auto go = outlets.view<Button>("go");
  ASSERT_TRUE(go);
  EXPECT_EQ(go->tag(), 7);
  EXPECT_EQ(go->titleForState(ControlStateSelected), "Stop");
  ASSERT_TRUE(root->backgroundColor());
  // The colour's last byte, 0x80 = 128, is the alpha, hence 128/255.
  EXPECT_EQ(*root->backgroundColor(), Color::fromRGB255(255, 0, 0, 128 / 255.0));
  // view<T>() answers nullptr when the outlet exists but holds another class.
  EXPECT_EQ(outlets.view<Label>("go"), nullptr) << "an outlet of another class answers nothing";
  EXPECT_EQ(outlets.view("missing"), nullptr);
  // Searching the view tree by outlet name finds the same object the outlet table holds.
  EXPECT_EQ(testsupport::findViewByOutlet(root, "row"), outlets.view("row"));
}

TEST(InterfaceFile, ConstraintsStackAndAnchorAndMoveWithTheirConstants) {
  testsupport::ScopedUIReset reset;
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(kForm, file));
  auto root = file->instantiateLastView();
  ASSERT_TRUE(root);
  root->layoutIfNeeded();
  auto panel = root->outlets().view("panel");
  auto row = root->outlets().view("row");
  auto go = root->outlets().view("go");
  ASSERT_TRUE(panel && row && go);
  // The panel's frame height of 0 is replaced by its four anchors in the 300x200 root: x 10, y 20,
  // width 300-10-10 = 280, height 200-20-10 = 170.
  EXPECT_EQ(panel->frame(), Rect(10, 20, 280, 170)) << "anchored on all four sides";
  // The title takes y 0..30. The row's own top gap of 5 puts it at 35, with its constant height of
  // 40. The button has no gap, so it follows at 35+40 = 75.
  EXPECT_EQ(row->frame(), Rect(0, 35, 280, 40));
  EXPECT_EQ(go->frame(), Rect(0, 75, 100, 44));

  auto rowH = root->outlets().constraint("rowH");
  ASSERT_TRUE(rowH);
  // A height constant of 0 closes the row. The new constant takes effect at the next layout pass.
  rowH->setConstant(0);
  root->layoutIfNeeded();
  EXPECT_EQ(row->frame(), Rect(0, 35, 280, 0));
  EXPECT_EQ(go->frame(), Rect(0, 35, 100, 44)) << "the rows under a closed row move up";

  auto rowGap = root->outlets().constraint("rowGap");
  ASSERT_TRUE(rowGap);
  rowGap->setConstant(15);
  root->layoutIfNeeded();
  // With a 15-point gap the closed row sits at 30+15 = 45, and the button follows at 45.
  EXPECT_EQ(go->frame(), Rect(0, 45, 100, 44));
}

TEST(InterfaceFile, EachInstanceIsNewAndAwakesOnce) {
  testsupport::ScopedUIReset reset;
  struct Card : View {
    int awakenings = 0;
    void awakeFromNib() override { ++awakenings; }
  };
  // The factory registered under "TestCard" is what lets the file's "class" name make a Card.
  foundation::ClassRegistry::add<View>("TestCard", [] { return std::make_shared<Card>(); });
  Registered registered("TestCard");
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(R"({"kind": "nib", "objects": [{"class": "TestCard", "frame": [0, 0, 10, 10]}]})", file));
  auto a = std::dynamic_pointer_cast<Card>(file->instantiateLastView());
  // Each instantiation builds a new object and calls awakeFromNib on it once.
  auto b = std::dynamic_pointer_cast<Card>(file->instantiateLastView());
  // The class is removed once both instances exist, before any assertion can end the test.
  registered.remove();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->awakenings, 1);
}

namespace {

// The screen class for the storyboard. It registers a "doPay" action and serves as a table data
// source reporting two rows per section, each with a new cell.
class Owner : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::string> actions;
  Owner() {
    // The file names the action "doPay:"; the test below shows the registered name without the
    // colon answers it.
    onAction("doPay", [this](Control& sender) { actions.push_back("doPay from " + sender.className()); });
  }
  int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override {
    return std::make_shared<TableViewCell>();
  }
};

// Main uses the registered TestOwner class. Its button action names no target, so it reaches the
// screen, and the table's dataSource and delegate of "owner" mean that screen. Plain has no class.
const char* kStoryboard = R"({
  "kind": "storyboard",
  "initial": "Main",
  "scenes": {
    "Main": {"class": "TestOwner", "title": "Pay", "view": {
      "class": "View", "backgroundColor": "#ffffff",
      "subviews": [
        {"class": "Button", "outlet": "payBtn", "frame": [0, 0, 100, 40], "title": "Pay",
         "actions": [{"action": "doPay:"}]},
        {"class": "TableView", "outlet": "tableView", "frame": [0, 40, 320, 200], "rowHeight": 50,
         "dataSource": "owner", "delegate": "owner"}
      ]}},
    "Plain": {"view": {"class": "View", "subviews": [{"class": "Label", "outlet": "l", "text": "x"}]}}
  }
})";

}  // namespace

TEST(InterfaceFile, AStoryboardMakesScreensByClassAndWiresActionsAndTables) {
  testsupport::ScopedUIReset reset;
  foundation::ClassRegistry::add<ViewController>("TestOwner", [] { return std::make_shared<Owner>(); });
  Registered registered("TestOwner");
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(kStoryboard, file));
  // The initial scene is the one the file's "initial" names.
  auto screen = std::dynamic_pointer_cast<Owner>(file->instantiateInitialViewController());
  registered.remove();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "Pay");
  EXPECT_FALSE(screen->isViewLoaded());
  // Calling view() loads it, sizing the root view to the main screen's bounds.
  EXPECT_EQ(screen->view()->frame(), Screen::main()->bounds());
  auto pay = screen->outlets().view<Button>("payBtn");
  ASSERT_TRUE(pay);
  EXPECT_TRUE(testsupport::tap(pay));
  EXPECT_EQ(screen->actions, std::vector<std::string>{"doPay from Button"}) << "the file's \"doPay:\" names doPay";
  auto table = screen->outlets().view<TableView>("tableView");
  ASSERT_TRUE(table);
  // The screen is cast to TableViewDataSource before comparing, because with several bases that
  // subobject's address can differ from the screen's.
  EXPECT_EQ(table->dataSource().get(), static_cast<TableViewDataSource*>(screen.get()));
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  // At a row height of 50, row 1 spans y 50..100.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), Rect(0, 50, 320, 50));

  auto plain = file->instantiateViewController("Plain");
  ASSERT_TRUE(plain);
  const ViewController& made = *plain;
  // typeid of a reference to a polymorphic object gives its dynamic type, so this checks the exact
  // class made.
  EXPECT_EQ(typeid(made), typeid(ViewController)) << "a scene without a class gets the plain screen";
  // Until view() loads the scene's view, its outlets are empty.
  EXPECT_EQ(plain->outlets().view("l"), nullptr) << "outlets are bound when the view loads";
  plain->view();
  auto label = plain->outlets().view<Label>("l");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "x");
  // An unknown scene name gives nullptr.
  EXPECT_EQ(file->instantiateViewController("Nope"), nullptr);
  EXPECT_EQ(file->identifiers(), (std::vector<std::string>{"Main", "Plain"}));
}

// A button action with no owner travels up the responder chain to the first responder that
// registered the action. Here that is the cell holding the button.
TEST(InterfaceFile, ActionsWithoutAnOwnerGoUpTheResponderChain) {
  testsupport::ScopedUIReset reset;
  struct Cell : TableViewCell {
    int clicks = 0;
    Cell() {
      // The file says "btnClick" while the cell registers "btnClick:"; as with "doPay", the names
      // still match.
      onAction("btnClick:", [this] { ++clicks; });
    }
  };
  foundation::ClassRegistry::add<View>("TestCell", [] { return std::make_shared<Cell>(); });
  Registered registered("TestCell");
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(R"({"kind": "nib", "objects": [{"class": "TestCell", "frame": [0, 0, 320, 50],
    "subviews": [{"class": "Button", "outlet": "btn", "frame": [0, 0, 80, 40], "actions": [{"action": "btnClick"}]}]}]})", file));
  auto cell = std::dynamic_pointer_cast<Cell>(file->instantiateLastView());
  registered.remove();
  ASSERT_TRUE(cell);
  auto btn = cell->outlets().view<Button>("btn");
  ASSERT_TRUE(btn);
  // Views a file gives to a TableViewCell go under its contentView, not directly under the cell.
  EXPECT_TRUE(btn->isDescendantOf(cell->contentView().get())) << "a cell's views go into its content view";
  EXPECT_TRUE(testsupport::tap(btn));
  EXPECT_EQ(cell->clicks, 1);
}

TEST(InterfaceFile, ImagesAreFoundByNameNextToTheFile) {
  testsupport::ScopedUIReset reset;
  testsupport::TempDir dir;
  ASSERT_TRUE(Image::filled(Color::white(), {4, 4})->writePng(dir.path() / "logo@2x.png"));
  std::shared_ptr<InterfaceFile> file;
  // The image name is looked up in the directory passed to parse, where only the @2x file exists.
  ASSERT_TRUE(parsed(R"({"kind": "nib", "objects": [{"class": "ImageView", "image": "logo"}]})", file, dir.path()));
  auto view = std::dynamic_pointer_cast<ImageView>(file->instantiateLastView());
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->image());
  // A name climbing out of that directory is refused.
  EXPECT_EQ(file->imageNamed("../logo"), nullptr);
}

TEST(InterfaceFile, FilesAreFoundByNameInsideTheirDirectoryOnly) {
  testsupport::TempDir dir;
  ASSERT_TRUE(foundation::writeFileAtomically(dir.path() / "Cell.json", R"({"kind": "nib", "objects": []})"));
  std::string error;
  // The bare name "Cell" finds Cell.json in the directory.
  EXPECT_TRUE(InterfaceFile::named("Cell", dir.path(), &error)) << error;
  EXPECT_FALSE(InterfaceFile::named("Missing", dir.path(), &error));
  // A missing file fails with an error containing "cannot read".
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  EXPECT_FALSE(InterfaceFile::named("../Cell", dir.path(), &error));
}

// One malformed file: parses tells whether the fault is caught at parse time or only when views
// are made.
struct BadFile {
  const char* text;
  bool parses;  // malformed at the top (parse fails) or inside a view (instantiation fails)
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.text; }

class InterfaceFileErrors : public testing::TestWithParam<BadFile> {};

TEST_P(InterfaceFileErrors, AreReportedNotCrashed) {
  testsupport::ScopedUIReset reset;
  std::string error;
  // Parsing with an empty directory, since no case refers to a file.
  auto file = InterfaceFile::parse(GetParam().text, {}, &error);
  if (!GetParam().parses) {
    EXPECT_FALSE(file);
    EXPECT_FALSE(error.empty());
    return;
  }
  ASSERT_TRUE(file) << error;
  // A file that parses but holds a bad view gives an empty list instead of partial objects.
  EXPECT_TRUE(file->instantiate().empty());
}

// Parse failures: text that is not JSON, a top level that is not an object, an unknown kind, a nib
// with no objects, and storyboard scenes given as an array. Instantiation failures: an unknown
// class, a two-number frame, a short colour, text that is a number, an unknown constraint
// attribute, a missing image, an owner data source in a nib, a push in a nib, and an action that
// is not an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceFileErrors,
    testing::Values(BadFile{"not json", false}, BadFile{"[]", false}, BadFile{R"({"kind": "xib"})", false},
                    BadFile{R"({"kind": "nib"})", false}, BadFile{R"({"kind": "storyboard", "scenes": []})", false},
                    BadFile{R"({"kind": "nib", "objects": [{"class": "NoSuchView"}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"frame": [1, 2]}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"backgroundColor": "#12"}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"class": "Label", "text": 5}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"subviews": [{"constraints": [{"attribute": "middle"}]}]}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"class": "ImageView", "image": "nothing"}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"class": "TableView", "dataSource": "owner"}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"class": "Button", "actions": [{"push": "Next"}]}]})", true},
                    BadFile{R"({"kind": "nib", "objects": [{"class": "Button", "actions": ["doGo"]}]})", true}), testsupport::CaseName());

// A custom view inside a scene gets outlets for its own subtree only, bound before awakeFromNib.
// The screen also sees the outlets and constraints inside that view. The view's own outlet and its
// constraint in the scene belong only to the scene.
TEST(InterfaceFile, ACustomViewInASceneGetsTheOutletsOfItsOwnTree) {
  testsupport::ScopedUIReset reset;
  struct Form : View {
    int awakenings = 0;
    std::shared_ptr<Label> titleSeenAtAwake;
    void awakeFromNib() override {
      ++awakenings;
      titleSeenAtAwake = outlets().view<Label>("title");
    }
  };
  foundation::ClassRegistry::add<View>("TestForm", [] { return std::make_shared<Form>(); });
  Registered registered("TestForm");
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(R"({"kind": "storyboard", "scenes": {"Login": {"view": {"class": "View", "subviews": [
    {"class": "Label", "outlet": "banner"},
    {"class": "TestForm", "outlet": "form", "stack": "vertical",
     "constraints": [{"name": "formTop", "attribute": "top", "constant": 40}],
     "subviews": [
       {"class": "Label", "outlet": "title", "text": "登录", "constraints": [{"name": "titleH", "attribute": "height", "constant": 30}]},
       {"class": "CountdownButton", "outlet": "sendCodeBtn"}]}]}}}})", file));
  auto screen = file->instantiateViewController("Login");
  ASSERT_TRUE(screen);
  // Loading the view is what makes the Form, binds outlets and calls awakeFromNib, so the class
  // must still be registered here.
  screen->view();
  registered.remove();
  auto form = screen->outlets().view<Form>("form");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->awakenings, 1);
  EXPECT_TRUE(form->titleSeenAtAwake) << "the outlets are bound before the view awakes";
  EXPECT_TRUE(form->outlets().view<CountdownButton>("sendCodeBtn"));
  ASSERT_TRUE(form->outlets().constraint("titleH"));
  EXPECT_EQ(form->outlets().constraint("titleH"), screen->outlets().constraint("titleH")) << "the screen sees them too";
  EXPECT_EQ(form->outlets().view("banner"), nullptr) << "only its own tree";
  EXPECT_EQ(form->outlets().view("form"), nullptr);
  EXPECT_EQ(form->outlets().constraint("formTop"), nullptr) << "its place in the scene is the scene's";
  EXPECT_TRUE(screen->outlets().constraint("formTop"));
}

namespace {

// Form has a text field and a button whose action pushes Terms. Terms uses the registered
// TestTerms class. Broken pushes a scene the file lacks.
const char* kTransitions = R"({"kind": "storyboard", "scenes": {
  "Form": {"view": {"class": "View", "subviews": [
    {"class": "TextField", "outlet": "name", "frame": [10, 10, 200, 40]},
    {"class": "Button", "outlet": "terms", "frame": [10, 60, 200, 40], "title": "Terms",
     "actions": [{"push": "Terms"}]}]}},
  "Terms": {"class": "TestTerms", "view": {"class": "View", "subviews": [{"class": "Label", "outlet": "body", "text": "Be kind"}]}},
  "Broken": {"view": {"class": "View", "subviews": [{"class": "Button", "outlet": "b", "actions": [{"push": "Nope"}]}]}}
}})";

struct Terms : ViewController {};

}  // namespace

TEST(InterfaceFile, ATransitionPushesANewScreenOfItsSceneOntoTheNavigationAndBackFindsTheFormAsItWas) {
  testsupport::ScopedUIReset reset;
  foundation::ClassRegistry::add<ViewController>("TestTerms", [] { return std::make_shared<Terms>(); });
  // Registered while screens of the scene are made, that is, on every tap.
  std::shared_ptr<void> unregister(nullptr, [](void*) { foundation::ClassRegistry::remove("TestTerms"); });
  std::shared_ptr<InterfaceFile> file;
  ASSERT_TRUE(parsed(kTransitions, file));
  auto form = file->instantiateViewController("Form");
  ASSERT_TRUE(form);
  // The navigation controller starts with the form as its only screen.
  auto nav = std::make_shared<NavigationController>(form);
  auto window = std::make_shared<Window>(Screen::main()->bounds());
  window->setRootViewController(nav);
  window->makeKeyAndVisible();
  auto name = form->outlets().view<TextField>("name");
  ASSERT_TRUE(name);
  // The typed text is checked after each pop to show the form itself was kept.
  testsupport::type(name, "player01");

  std::shared_ptr<ViewController> first;
  // Two rounds: each tap must push a new Terms screen whose view is in the window, and each pop
  // must return the same form with the text intact.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(testsupport::tap(form->outlets().view("terms")));
    auto top = nav->topViewController();
    ASSERT_EQ(nav->viewControllers().size(), 2u) << "round " << round << ": one screen pushed";
    ASSERT_TRUE(std::dynamic_pointer_cast<Terms>(top)) << "the scene's own class";
    auto body = top->outlets().view<Label>("body");
    ASSERT_TRUE(body) << "its view is the scene's";
    EXPECT_TRUE(body->isDescendantOf(window.get()));
    EXPECT_NE(top, first) << "a new screen each time";
    first = top;
    // popViewController returns true when a screen was popped, leaving the form on top again.
    ASSERT_TRUE(nav->popViewController(false));
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(name->text(), "player01");
  }

  // A screen in no navigation pushes nothing and says so.
  foundation::LogCapture log;
  log.setEcho(false);
  auto alone = file->instantiateViewController("Form");
  // Set as the window's root with no navigation controller around it, the form has nothing to push
  // onto.
  window->setRootViewController(alone);
  ASSERT_TRUE(testsupport::tap(alone->outlets().view("terms")));
  EXPECT_TRUE(log.contains("scene Terms: no navigation to push it onto"));
  // The transition does not fall back to presenting the screen.
  EXPECT_EQ(alone->presentedViewController(), nullptr);

  // A transition to no scene of the file is an error of the file.
  auto broken = file->instantiateViewController("Broken");
  // Loading Broken's view runs into the push to a missing scene: the error is logged and outlet
  // "b" is never bound.
  broken->view();
  EXPECT_EQ(broken->outlets().view("b"), nullptr);
  EXPECT_TRUE(log.contains("which is no scene here"));
}
