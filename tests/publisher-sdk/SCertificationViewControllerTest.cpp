/*
 * Tests the real-name certification form that SUtils opens in the SDK window above a green game
 * window, with the publisher API behind the request layer. Each fixture test calls open(), which
 * shows the form and lays it out. It then drives the form through taps, typing and return presses,
 * and checks frames, styles, the HUD, the requests the server received and what the recording
 * delegate heard. The ID rules are checked twice: once through checkIdentityCardNo on a form that
 * was never shown, and once through the ID field's per-keystroke filter. A final test renders the
 * screen at scale 2 and samples pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "RequestTestSupport.h"
#include "foundation/Text.h"
#include "publisher-sdk/SCertificateDelegate.h"
#include "publisher-sdk/SCertificationViewController.h"
#include "publisher-sdk/SDataCenter.h"
#include "publisher-sdk/SUtils.h"
#include "publisher-sdk/SWindowManager.h"
#include "support/TestSupport.h"
#include "support/ui/UITestSupport.h"
#include "ui/Button.h"
#include "ui/HUD.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

using sandbox::PublisherApiServer;
using sandbox::Reply;

namespace {

// The tint of the title and the confirm button when the host sets no certification colour;
// TheHostsThemeColourTintsTitleAndButton shows a set colour replacing it.
const ui::Color kDefaultTheme = ui::Color::fromRGB255(230, 41, 95);
const ui::Color kGrey136 = ui::Color::fromRGB255(136, 136, 136);

// Keeps every status passed to certificateSuccess, in order. Tests read an empty list as "the
// delegate was never told", which is how close, refusals and failures are told apart from success.
struct DelegateRecorder : SCertificateDelegate {
  std::vector<foundation::Value> statuses;
  void certificateSuccess(const foundation::Value& status) override { statuses.push_back(status); }
};

// The form opened through SUtils in the SDK window above a game window, with the publisher API
// stand-in behind the request layer.
class CertificationForm : public requesttest::RequestTest {
 protected:
  // The key window is set to the game before the opener is registered. This order means open()
  // finds the game as the window to restore once the form goes away.
  void SetUp() override {
    RequestTest::SetUp();
    ui::Screen::main()->setBounds(ui::Rect(0, 0, 375, 667));
    game_ = std::make_shared<ui::Window>();
    game_->setBackgroundColor(ui::Color::fromRGB255(40, 120, 70));
    game_->makeKeyAndVisible();
    SWindowManager::getInstance()->setKeyWindow(game_);
    // Registers the form with SUtils so that showCertificationViewWithUid can build it; open()
    // depends on this having run.
    SCertificationViewController::registerOpener();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: it drops the SDK window and the key window before the request
    // layer is torn down.
    SWindowManager::getInstance()->removeTopWindow();
    SWindowManager::getInstance()->setKeyWindow(nullptr);
    RequestTest::TearDown();
  }

  // Returns null when no SDK window appeared, or when its root is not a certification form
  // (dynamic_pointer_cast fails). layoutIfNeeded runs first so the frames the tests read are the
  // laid-out ones.
  std::shared_ptr<SCertificationViewController> open(const std::string& uid = "10086") {
    SUtils::showCertificationViewWithUid(uid, delegate_);
    auto window = SWindowManager::getInstance()->window();
    if (!window) return nullptr;
    window->layoutIfNeeded();
    return std::dynamic_pointer_cast<SCertificationViewController>(window->rootViewController());
  }

  // Uses setText, which skips the ID field's keystroke filter, so invalid or empty values reach
  // confirm unchanged.
  static void fill(SCertificationViewController& form, const std::string& name, const std::string& idNumber) {
    form.nameTextField()->setText(name);
    form.idNumTextField()->setText(idNumber);
  }

  // Taps confirm and runs the main loop until the request has been answered and handled.
  testing::AssertionResult confirmAndWaitForReply(SCertificationViewController& form) {
    // A failed tap is returned as is, so its message reaches the assertion.
    if (auto tapped = testsupport::tap(form.confirmButton()); !tapped) return tapped;
    // Success means only that the spinner went away; the caller checks what replaced it, such as
    // an error HUD or the form closing.
    if (testsupport::waitFor([&] { return ui::HUD::kind() != ui::HUDKind::Spinner; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the upload's spinner was still showing after 10 s";
  }

  // True only while the SDK window exists, is visible and still has this same form as its root.
  bool formIsShown(const std::shared_ptr<SCertificationViewController>& form) const {
    auto window = SWindowManager::getInstance()->window();
    return window && !window->isHidden() && window->rootViewController() == form;
  }

  testsupport::ScopedUIReset ui_;
  std::shared_ptr<ui::Window> game_;
  // A fresh recorder for each test, passed to SUtils by open().
  std::shared_ptr<DelegateRecorder> delegate_ = std::make_shared<DelegateRecorder>();
};

// Eighteen characters ending in a capital X; the ID check accepts it.
const char* kValidId = "11010519491231002X";

}  // namespace

// --- layout

TEST_F(CertificationForm, LaysTheFormOnAWhiteCardOverTheDimmedGame) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  auto scroll = form->scrollView();
  ASSERT_NE(scroll, nullptr);
  // The scroll view is the form's root view, so it dims the whole screen.
  EXPECT_EQ(form->view(), scroll) << "the scroll view is the screen's view";
  EXPECT_EQ(scroll->frame(), ui::Rect(0, 0, 375, 667));
  EXPECT_EQ(scroll->contentSize(), (ui::Size{375, 667}));
  EXPECT_EQ(scroll->backgroundColor(), ui::Color::black(0.6));

  auto card = form->loginBackgroundView();
  EXPECT_EQ(card->superview(), scroll);
  // The 300×240 card is centred on the 375×667 screen: (375−300)/2 = 37.5 and (667−240)/2 = 213.5.
  EXPECT_EQ(card->frame(), ui::Rect(37.5, 213.5, 300, 240));
  EXPECT_EQ(card->backgroundColor(), ui::Color::white());
  EXPECT_EQ(card->cornerRadius(), 5);

  struct Expected {
    std::shared_ptr<ui::View> view;
    ui::Rect frame;
  };
  const Expected views[] = {
      {form->headLabel(), {0, 0, 300, 50}},         {form->closeButton(), {265, 5, 30, 30}},
      {form->tipLabel1(), {0, 52, 300, 13}},        {form->tipLabel2(), {0, 67, 300, 13}},
      {form->nameTextField(), {40, 86, 220, 38}},   {form->idNumTextField(), {40, 130, 220, 38}},
      {form->confirmButton(), {40, 174, 220, 38}},
  };
  // Every view must sit directly on the card, not on the scroll view.
  for (const auto& [view, frame] : views) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), card) << view->className();
    EXPECT_EQ(view->frame(), frame) << view->className() << " " << testsupport::textOf(*view);
  }
  // The form has no back button; only the close button takes it away.
  EXPECT_EQ(form->backButton(), nullptr);
}

TEST_F(CertificationForm, ShowsItsTextsInTheirFontsAndColours) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  struct Expected {
    std::shared_ptr<ui::Label> label;
    std::string text;
    ui::Font font;
    ui::Color color;
  };
  const Expected labels[] = {
      {form->headLabel(), "实名认证", ui::Font::systemFont(20), kDefaultTheme},
      {form->tipLabel1(), "根据文化部《网络游戏管理暂行办法》要求", ui::Font::named("Arial", 13), kGrey136},
      {form->tipLabel2(), "网络游戏用户需要进行实名认证", ui::Font::systemFont(13), kGrey136},
  };
  for (const auto& [label, text, font, color] : labels) {
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->font(), font) << text;
    EXPECT_EQ(label->textColor(), color) << text;
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center) << text;
  }
  EXPECT_NE(form->closeButton()->currentImage(), nullptr) << "the bundle's close mark";
  form->closeButton()->layoutIfNeeded();
  // After layout the close mark fills the whole 30×30 button.
  EXPECT_EQ(form->closeButton()->imageView()->frame(), ui::Rect(0, 0, 30, 30)) << "the mark fits the button";

  auto confirm = form->confirmButton();
  EXPECT_EQ(confirm->currentTitle(), "立即认证");
  EXPECT_EQ(confirm->currentTitleColor(), ui::Color::white());
  EXPECT_EQ(confirm->titleLabel()->font(), ui::Font::named("Arial", 20));
  EXPECT_EQ(confirm->backgroundColor(), kDefaultTheme);
  EXPECT_EQ(confirm->cornerRadius(), 5);

  EXPECT_EQ(form->nameTextField()->placeholder(), "真实姓名");
  EXPECT_EQ(form->nameTextField()->returnKeyType(), ui::ReturnKeyType::Next);
  EXPECT_EQ(form->idNumTextField()->placeholder(), "身份证号");
  EXPECT_EQ(form->idNumTextField()->returnKeyType(), ui::ReturnKeyType::Done);
  EXPECT_EQ(form->idNumTextField()->keyboardType(), ui::KeyboardType::NumbersAndPunctuation);
}

TEST_F(CertificationForm, TheHostsThemeColourTintsTitleAndButton) {
  const ui::Color blue = ui::Color::fromRGB255(20, 90, 220);
  // Set before open(), so the form is built while the host colour is in place.
  SDataCenter::getInstance()->setCertificationColor(blue);
  auto form = open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->headLabel()->textColor(), blue);
  EXPECT_EQ(form->confirmButton()->backgroundColor(), blue);
}

TEST_F(CertificationForm, TextFieldsShareOneStyle) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  // A field made after opening must get the same style, including the form as its delegate.
  auto made = form->createTextFieldWithPlaceHolder("x");
  for (const auto& field : {form->nameTextField(), form->idNumTextField(), made}) {
    EXPECT_EQ(field->textColor(), kGrey136);
    EXPECT_EQ(field->placeholderColor(), ui::Color::fromRGB255(187, 187, 187));
    EXPECT_EQ(field->font(), ui::Font::named("Arial", 16));
    EXPECT_EQ(field->clearButtonMode(), ui::TextFieldViewMode::Always);
    ASSERT_NE(field->leftView(), nullptr);
    EXPECT_EQ(field->leftView()->frame().width(), 10);
    // The 10-point left view is what pushes the text in from the field's edge.
    EXPECT_TRUE(field->isLeftViewVisible()) << "the left view insets the text";
    EXPECT_EQ(field->backgroundColor(), ui::Color::fromRGB255(245, 245, 245));
    EXPECT_EQ(field->cornerRadius(), 4);
    EXPECT_EQ(field->borderWidth(), 1);
    EXPECT_TRUE(field->borderColor().isClear());
    EXPECT_EQ(field->delegate(), form);
  }
  EXPECT_EQ(made->placeholder(), "x");
}

// --- keyboard

TEST_F(CertificationForm, EditingScrollsEachFieldAboveTheKeyboardAndReturnMovesOn) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  auto scroll = form->scrollView();
  auto name = form->nameTextField(), idNumber = form->idNumTextField();

  ASSERT_TRUE(testsupport::tap(name));
  EXPECT_TRUE(name->isEditing());
  // Editing the name scrolls the content up by 50 points.
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 50}));

  testsupport::pressReturn(name);
  EXPECT_FALSE(name->isEditing());
  // The clear button shows only while a field is being edited.
  EXPECT_EQ(name->clearButtonMode(), ui::TextFieldViewMode::Never) << "hidden once editing ended";
  EXPECT_TRUE(idNumber->isEditing());
  EXPECT_EQ(idNumber->clearButtonMode(), ui::TextFieldViewMode::Always);
  // Return on the name field moves editing to the ID field, and the content scrolls further, to
  // 100.
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 100}));

  testsupport::type(idNumber, "110");
  testsupport::pressReturn(idNumber);
  EXPECT_FALSE(idNumber->isEditing());
  // Return on the ID field ends editing and scrolls back to the top.
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{0, 0}));
  EXPECT_EQ(idNumber->clearButtonMode(), ui::TextFieldViewMode::Never);
  EXPECT_EQ(idNumber->text(), "110");
  // The return key must not pass through the ID filter as a refused character.
  EXPECT_FALSE(ui::HUD::isVisible()) << "the return key is not refused as input";

  ASSERT_TRUE(testsupport::tap(name));
  EXPECT_EQ(name->clearButtonMode(), ui::TextFieldViewMode::Always) << "shown again while editing";
}

TEST_F(CertificationForm, PreferredEdgesAreAllFour) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  // All four edges defer system gestures to the form.
  EXPECT_EQ(form->preferredScreenEdgesDeferringSystemGestures(), static_cast<unsigned>(ui::RectEdgeAll));
}

// --- ID number

TEST(SCertificationViewController, ChecksLengthYearMonthAndDayOfTheIdNumber) {
  // Built directly and never shown; checkIdentityCardNo needs no window or layout.
  auto form = std::make_shared<SCertificationViewController>();
  const std::pair<const char*, bool> cases[] = {
      {"110105194912310021", true},
      {"11010519491231002X", true},   // 17 digits and X
      {"110105194909310021", true},   // month 0 and 9, day 3 and 1
      {"110105194900000021", true},   // a leading 0 of month or day is not looked further at
      {"110105194912000021", true},
      {"110105194913310021", false},  // month 1 and 3
      {"110105194912320021", false},  // day 32
      {"110105094912310021", false},  // year begins with 0
      {"11010519491231002", false},   // 17 characters
      {"1101051949123100211", false},  // 19 characters
      {"", false},
      {"abcdef1abc12x1zzzz", true},   // only year, month and day are tested
  };
  for (const auto& [idNumber, valid] : cases) {
    EXPECT_EQ(form->checkIdentityCardNo(idNumber), valid) << idNumber;
  }
}

// One change offered to the ID field: the text it held, an insertion (or one deletion), and
// what the field and the HUD show afterwards.
struct FilterCase {
  std::string before;
  std::string inserted;  // empty: delete one character
  bool accepted;
  std::string after;
  bool errorHUD;
};

TEST_F(CertificationForm, TheIdFieldTakesDigitsAndAFinalCapitalXUpTo18Characters) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  const std::string d17 = "11010519491231002", d18 = d17 + "1";
  const FilterCase cases[] = {
      {"", "1", true, "1", false},
      {"123", "a", false, "123", true},
      {d17, "x", false, d17, true},                 // lower-case x
      {d17, "X", true, d17 + "X", false},
      {"11010", "X", false, "11010", true},        // X only as the 18th character
      {d18, "5", false, d18, false},                // an 18th character ends the input
      {d17, "234", true, d17 + "234", false},       // a paste into 17 is taken whole
      {d17 + "234", "5", false, d17 + "2", false},  // ... and the next key cuts it to 18
      {d18, "", true, d17, false},                  // deleting one character
      {"12a", "", true, "12", false},
      {"12", "中", false, "12", true},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so errorHUD reflects only this one change.
    ui::HUD::reset();
    auto field = form->idNumTextField();
    // setText skips the filter, which is how "12a" and a 20-character text can be set up as
    // starting states.
    field->setText(c.before);
    // insertText and deleteBackward return whether the field took the change; an empty insertion
    // stands for one backspace.
    bool changed = c.inserted.empty() ? field->deleteBackward() : field->insertText(c.inserted);
    SCOPED_TRACE(c.before + " + \"" + c.inserted + "\"");
    EXPECT_EQ(changed, c.accepted);
    EXPECT_EQ(field->text(), c.after);
    // A refused character only sometimes raises the error HUD. A bad character does, such as a
    // letter, a lower-case x or an early X. A key refused only because 18 characters are already
    // there stays silent.
    EXPECT_EQ(ui::HUD::kind() == ui::HUDKind::Error, c.errorHUD);
    if (c.errorHUD) {
      EXPECT_EQ(ui::HUD::status(), "请填写正确的身份证号哟~");
    }
  }
}

TEST_F(CertificationForm, TypingStopsAt18CharactersAndTheNameTakesAnything) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  // Nineteen characters are typed and 18 are taken. The 19th key is refused silently because the X
  // already completes 18.
  EXPECT_EQ(testsupport::type(form->idNumTextField(), "11010519491231002X7"), 18u);
  EXPECT_EQ(form->idNumTextField()->text(), "11010519491231002X");
  // The name has no filter: every character is accepted, counted in UTF-16 units.
  EXPECT_EQ(testsupport::type(form->nameTextField(), "张三 abc-1"), foundation::utf16Length("张三 abc-1"));
  EXPECT_FALSE(ui::HUD::isVisible());
}

// --- confirm

TEST_F(CertificationForm, InputErrorsAreShownOneAtATimeAndNothingIsSent) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"", "", "请输入真实姓名~"},
      {"", kValidId, "请输入真实姓名~"},
      {"张三", "", "还没填写身份证号哦~"},
      {"张三", "110105194913310021", "请填写正确的身份证号哟~"},
  };
  // Only the first failing check is reported. An empty name wins even when the ID is valid, and an
  // empty ID comes before a malformed one.
  for (const auto& [name, idNumber, message] : cases) {
    ui::HUD::reset();
    fill(*form, name, idNumber);
    ASSERT_TRUE(testsupport::tap(form->confirmButton()));
    EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Error) << message;
    EXPECT_EQ(ui::HUD::status(), message);
  }
  // None of the four refusals sent a request, and the form stayed up throughout.
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(formIsShown(form));
}

TEST_F(CertificationForm, WithoutAUserTheUploadIsRefused) {
  // An empty uid counts as "no user": confirm stops with an error before any request is made.
  auto form = open("");
  ASSERT_NE(form, nullptr);
  fill(*form, "张三", kValidId);
  ASSERT_TRUE(testsupport::tap(form->confirmButton()));
  EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Error);
  EXPECT_EQ(ui::HUD::status(), "登录失败");
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(formIsShown(form));
}

TEST_F(CertificationForm, ACertifiedPlayerIsReportedAndTheFormCloses) {
  server.script("idcardadd", Reply::json(PublisherApiServer::envelope(0, "ok", {{"real_name_status", 2}})));
  auto form = open("10086");
  ASSERT_NE(form, nullptr);
  fill(*form, "张三", kValidId);
  ASSERT_TRUE(testsupport::tap(form->confirmButton()));
  // The spinner appears as soon as confirm is tapped, before the server answers.
  EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Spinner);
  EXPECT_EQ(ui::HUD::status(), "加载中···");
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->statuses.empty(); })) << "the delegate heard the status";

  // The delegate receives the real_name_status value from the reply's data, here 2.
  EXPECT_EQ(delegate_->statuses, std::vector<foundation::Value>{2});
  EXPECT_FALSE(ui::HUD::isVisible());
  // On success the SDK window is removed and the game becomes the key window again.
  EXPECT_EQ(SWindowManager::getInstance()->window(), nullptr);
  EXPECT_TRUE(game_->isKeyWindow());

  auto sent = server.requests("idcardadd");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].path, "/" + shortName + "/idcardadd/testkey");
  EXPECT_EQ(sent[0].field("uid"), "10086");
  EXPECT_EQ(sent[0].field("name"), "张三");
  EXPECT_EQ(sent[0].field("idcard"), kValidId);
  // A non-empty udid shows that the common request parameters were added alongside uid, name and
  // idcard.
  EXPECT_FALSE(sent[0].field("udid").empty()) << "with the common parameters";
}

TEST_F(CertificationForm, ARefusalShowsTheServersMessageAndKeepsTheInput) {
  server.script("idcardadd", Reply::json(PublisherApiServer::envelope(40012, "身份证号与姓名不匹配")));
  auto form = open();
  ASSERT_NE(form, nullptr);
  fill(*form, "张三", kValidId);
  ASSERT_TRUE(confirmAndWaitForReply(*form));
  EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Error);
  // The error HUD shows the server's own message, and the name and ID stay in their fields.
  EXPECT_EQ(ui::HUD::status(), "身份证号与姓名不匹配");
  EXPECT_TRUE(delegate_->statuses.empty());
  EXPECT_TRUE(formIsShown(form));
  EXPECT_EQ(form->nameTextField()->text(), "张三");
  EXPECT_EQ(form->idNumTextField()->text(), kValidId);

  // The player can confirm again.
  ASSERT_TRUE(testsupport::tap(form->confirmButton()));
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->statuses.empty(); })) << "the delegate heard the status";
  // The second reply carries no data, and the delegate is still told, with null.
  EXPECT_EQ(delegate_->statuses, std::vector<foundation::Value>{nullptr}) << "a reply without data";
  EXPECT_EQ(server.requestCount("idcardadd"), 2u);
}

TEST_F(CertificationForm, TransportAndParseFailuresShowTheirErrorAndKeepTheForm) {
  // A closed connection (transport failure) and an HTML 502 page (nothing to parse as JSON). Each
  // gets a fresh form and must end in an error HUD with some text.
  const Reply replies[] = {Reply::closed(), Reply::text("<html>busy</html>", "text/html", 502)};
  for (const auto& reply : replies) {
    ui::HUD::reset();
    server.script("idcardadd", reply);
    auto form = open();
    ASSERT_NE(form, nullptr);
    fill(*form, "张三", kValidId);
    ASSERT_TRUE(confirmAndWaitForReply(*form));
    EXPECT_EQ(ui::HUD::kind(), ui::HUDKind::Error);
    EXPECT_FALSE(ui::HUD::status().empty());
    EXPECT_TRUE(formIsShown(form));
    EXPECT_TRUE(delegate_->statuses.empty());
  }
}

TEST_F(CertificationForm, CloseTakesTheFormAwayWithoutTellingTheDelegate) {
  auto form = open();
  ASSERT_NE(form, nullptr);
  auto window = SWindowManager::getInstance()->window();
  ASSERT_NE(window, nullptr);
  // Closing hides the window, removes it from the manager and gives the key back to the game, with
  // no status reported.
  ASSERT_TRUE(testsupport::tap(form->closeButton()));
  EXPECT_EQ(SWindowManager::getInstance()->window(), nullptr);
  EXPECT_TRUE(window->isHidden());
  EXPECT_TRUE(game_->isKeyWindow());
  EXPECT_TRUE(delegate_->statuses.empty());
}

// --- what the player sees

TEST_F(CertificationForm, RendersAsAPersonWouldSeeIt) {
  // At scale 2 the 375×667-point screen renders as 750×1334 pixels.
  ui::Screen::main()->setScale(2);
  auto form = open();
  ASSERT_NE(form, nullptr);
  testsupport::type(form->nameTextField(), "张三");
  // The field resigns so that the snapshot shows typed text, not an editing caret or a clear
  // button.
  form->nameTextField()->resignFirstResponder();

  testsupport::TempDir temp;
  const char* dir = std::getenv("ORVANTA_UI_SNAPSHOT_DIR");
  // Uses the directory from the environment when it is set and non-empty, so the PNG can be kept;
  // otherwise it goes to a temporary directory that does not outlive the test.
  std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : temp.path();
  std::filesystem::create_directories(base);
  const auto png = base / "certification-form.png";
  ASSERT_TRUE(ui::snapshot(png));
  auto image = ui::Image::fromFile(png);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->pixelWidth(), 750);
  ASSERT_EQ(image->pixelHeight(), 1334);

  // Splits an ARGB pixel into red, green and blue by shifting 16, 8 and 0 bits.
  auto channels = [](std::uint32_t argb) {
    return std::array<int, 3>{static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                              static_cast<int>(argb & 0xFF)};
  };
  // The game shows dimmed around the card.
  auto dimmed = channels(image->pixel(20, 20));
  // Black at 0.6 alpha over the game's green of 120 leaves 120 × 0.4 = 48, within 3.
  EXPECT_NEAR(dimmed[1], 120 * 0.4, 3);
  // The card is white between its title and the tips, its fields light grey, its button in
  // the theme colour (points doubled; the card starts at (37.5, 213.5)).
  auto atCard = [&](double x, double y) { return channels(image->pixel(int((37.5 + x) * 2), int((213.5 + y) * 2))); };
  EXPECT_EQ(atCard(5, 45), (std::array<int, 3>{255, 255, 255}));
  // The ID field spans x 40–260, and its left view covers 40–50, so x 45 hits the field's
  // background, not its text.
  EXPECT_EQ(atCard(45, 140), (std::array<int, 3>{245, 245, 245})) << "inside the ID field, left of its text";
  EXPECT_EQ(atCard(45, 193), (std::array<int, 3>{230, 41, 95})) << "the confirm button";
}
